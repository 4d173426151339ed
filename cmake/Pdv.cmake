# Helpers shared by every folder: one library per source folder, one test
# executable per test folder, the same warnings and precompiled headers.

set(PDV_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# pdv_add_library(<name> SOURCES ... [QT Core Sql ...] [LIBS ...])
function(pdv_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;QT;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${PDV_WARNINGS})
  set(qtlibs)
  foreach(mod IN LISTS ARG_QT)
    list(APPEND qtlibs Qt6::${mod})
  endforeach()
  target_link_libraries(${name} PUBLIC ${qtlibs} ${ARG_LIBS})
  pdv_precompile(${name} "${ARG_QT}")
endfunction()

# Precompiled headers: the bulk of every translation unit's parse time.
# Three headers are built once each and shared by every target of their kind
# (REUSE_FROM): libraries without widgets, libraries with widgets, and tests
# (with GoogleTest). A precompiled header is only valid with the same flags,
# so every target gets the same warnings and none adds a define of its own
# that the Qt headers read.
set(PDV_PCH_CORE <QString> <QStringList> <QVariant> <QList> <QHash> <QDate> <QDateTime>
  <memory> <optional> <vector> <QSqlDatabase> <QSqlQuery> <QSqlError>)
set(PDV_PCH_WIDGETS ${PDV_PCH_CORE} <QWidget> <QLineEdit> <QLabel> <QPushButton> <QKeyEvent>)

# A donor compiles one empty file with the header. It takes only the defines
# of LIBS (every target that reuses it must define the same or more: the
# compiler refuses the header otherwise) and the include folders of INCLUDE.
function(pdv_pch_donor name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;INCLUDE" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/stub.cpp)
  target_compile_options(${name} PRIVATE ${PDV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  foreach(lib IN LISTS ARG_INCLUDE)
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# pdv_precompile(<target> <qt modules>): the shared header of its kind.
function(pdv_precompile target qtmods)
  if("Widgets" IN_LIST qtmods)
    target_precompile_headers(${target} REUSE_FROM pdv_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM pdv_pch_core)
  endif()
endfunction()

# pdv_add_test(<name> SOURCES ... LIBS ...): a GoogleTest executable whose
# cases CTest runs one by one, headless, so the suite runs in parallel and a
# failure names its case ("<name>:Suite.Case").
include(GoogleTest)
function(pdv_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PDV_WARNINGS})
  target_link_libraries(${name} PRIVATE pdv_testsupport ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM pdv_pch_tests)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}:"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
