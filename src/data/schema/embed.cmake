# Turns the schema text into a C++ header: cmake -DIN=... -DOUT=... -P embed.cmake
file(READ "${IN}" content)
string(FIND "${content}" ")pdvschema\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw-string delimiter")
endif()
file(WRITE "${OUT}.tmp" "// Generated from ${IN}; edit that file instead.\n#pragma once\nstatic const char kSchemaText[] = R\"pdvschema(${content})pdvschema\";\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
