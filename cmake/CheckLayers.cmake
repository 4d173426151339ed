# Fails when a source file includes a folder of a higher layer than its own.
# Run as a test: cmake -DROOT=<source dir> -DLAYERS="platform;data;..." -P CheckLayers.cmake
# LAYERS lists src/'s folders lowest first (PDV_FOLDERS): a folder may include
# itself and the folders before it. tests/<folder> may include what its folder
# may, and the test support; bench/ sits above everything.
if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayers.cmake needs ROOT and LAYERS")
endif()

set(faults 0)
function(check_tree tree_dir own_rank label)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${tree_dir}/*.h ${tree_dir}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*" "\\1" used "${line}")
      list(FIND LAYERS ${used} used_rank)
      if(used_rank EQUAL -1)
        continue() # not a source folder (a test's own subfolder, a generated header)
      endif()
      if(used_rank GREATER own_rank)
        message(NOTICE "${file}: ${label} may not include \"${used}/\" (a higher layer)")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS LAYERS)
  list(FIND LAYERS ${folder} rank)
  if(EXISTS ${ROOT}/src/${folder})
    check_tree(${ROOT}/src/${folder} ${rank} "src/${folder}")
  endif()
  if(EXISTS ${ROOT}/tests/${folder})
    check_tree(${ROOT}/tests/${folder} ${rank} "tests/${folder}")
  endif()
endforeach()
# The test support sits under every test folder: it may only use the lowest layers.
list(FIND LAYERS data data_rank)
check_tree(${ROOT}/tests/support ${data_rank} "tests/support")

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) reach a higher layer; see ARCHITECTURE.md")
endif()
message(STATUS "Layers respected")
