# Fails when a source file includes a folder of a higher layer than its own.
# Run as the test "layers":
#   cmake -DROOT=<source dir> -DLAYERS="platform;data;..." -P CheckLayers.cmake
# LAYERS lists src/'s folders lowest first (PDV_FOLDERS): a folder may include
# itself and the folders before it. tests/<folder> may include what its folder
# may; the test support's own files only the lowest layers, and its
# support/<folder>/ (fakes and fixtures of that layer) what <folder> may.
# bench/ sits above everything.
if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayers.cmake needs ROOT and LAYERS")
endif()

set(faults 0)

# check(<rank> <label> <files...>): files relative to ROOT.
function(check own_rank label)
  set(n ${faults})
  foreach(file IN LISTS ARGN)
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*" "\\1" used "${line}")
      list(FIND LAYERS ${used} used_rank)
      # Not a source folder: a test's own subfolder or a generated header.
      if(NOT used_rank EQUAL -1 AND used_rank GREATER own_rank)
        message(NOTICE "${file}: ${label} may not include \"${used}/\" (a higher layer)")
        math(EXPR n "${n} + 1")
      endif()
    endforeach()
  endforeach()
  set(faults ${n} PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS LAYERS)
  list(FIND LAYERS ${folder} rank)
  foreach(tree src/${folder} tests/${folder} tests/support/${folder})
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${tree}/*.h ${ROOT}/${tree}/*.cpp)
    check(${rank} ${tree} ${files})
  endforeach()
endforeach()
list(FIND LAYERS data data_rank)
file(GLOB files RELATIVE ${ROOT} ${ROOT}/tests/support/*.h ${ROOT}/tests/support/*.cpp)
check(${data_rank} tests/support ${files})

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) reach a higher layer (ARCHITECTURE.md, \"Layers\")")
endif()
message(STATUS "Layers respected")
