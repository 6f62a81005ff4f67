# cmake -DOBJDUMP=... -DLIBRARY=vorlix_hook.dll -P check_dll_layout.cmake
# Fails unless the library exports exactly its four decorated names and its .shr section is shared.
cmake_minimum_required(VERSION 3.25)
set(expected
  "?GetProcessID@Vorlix@@YAKXZ"
  "?GetQuitEventHandle@Vorlix@@YAPAXPA_N@Z"
  "?InstallHook@Vorlix@@YA_NXZ"
  "?RemoveHook@Vorlix@@YA_NXZ")

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE private_headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump -p failed on ${LIBRARY}")
endif()
# The export name table lists one "[ordinal] name" line per exported name.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[ 0-9]+\\][^\n]*\n)*)" table "${private_headers}")
set(names "${CMAKE_MATCH_1}")
string(REGEX REPLACE "[ \t]*\\[[ 0-9]+\\] ([^\n]*)\n" "\\1;" names "${names}")
list(FILTER names EXCLUDE REGEX "^$")
list(SORT names)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports [${names}], expected exactly [${expected}]")
endif()

execute_process(COMMAND ${OBJDUMP} -h ${LIBRARY} OUTPUT_VARIABLE section_headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump -h failed on ${LIBRARY}")
endif()
# The flags follow the section's line: "CONTENTS, ALLOC, LOAD, DATA, SHARED".
if(NOT section_headers MATCHES "[ \t]\\.shr[ \t][^\n]*\n[^\n]*SHARED")
  message(FATAL_ERROR "${LIBRARY} has no shared .shr section:\n${section_headers}")
endif()
