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

# Precompiled Qt headers: the bulk of every translation unit's parse time.
function(pdv_precompile target qtmods)
  set(headers <QString> <QStringList> <QVariant> <QList> <QHash> <QDate> <QDateTime> <memory> <optional> <vector>)
  if("Sql" IN_LIST qtmods)
    list(APPEND headers <QSqlDatabase> <QSqlQuery> <QSqlError>)
  endif()
  if("Widgets" IN_LIST qtmods)
    list(APPEND headers <QWidget> <QLineEdit> <QLabel> <QPushButton> <QKeyEvent>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# pdv_add_test(<name> SOURCES ... LIBS ...): a GoogleTest executable run
# headless as one CTest test.
function(pdv_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PDV_WARNINGS})
  target_link_libraries(${name} PRIVATE pdv_testsupport ${ARG_LIBS})
  pdv_precompile(${name} "Core;Sql;Widgets")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 900)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
