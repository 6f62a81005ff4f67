# cmake -DOBJDUMP=... -DLIBRARY=vorlix_hook.dll -P check_dll_layout.cmake
# Fails unless the library exports exactly its decorated names, its .shr section is shared, it
# imports from the system's own libraries only, and it brings no thread runtime into the programs
# it is loaded into: no thread-local storage directory (nor its callbacks), no vectored exception
# handler, no imports that stop or steer other threads, no stack protector run-time.
cmake_minimum_required(VERSION 3.25)
set(expected
  "?GetProcessID@Vorlix@@YAKXZ"
  "?GetQuitEventHandle@Vorlix@@YAPAXPA_N@Z"
  "?InstallHook@Vorlix@@YA_NXZ"
  "?IsPaused@Vorlix@@YA_NXZ"
  "?RemoveHook@Vorlix@@YA_NXZ"
  "?SetPaused@Vorlix@@YAX_N@Z")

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

# Libraries the system always takes from System32, whatever lies beside the program hosting us.
set(allowed_libraries advapi32.dll kernel32.dll msvcrt.dll user32.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" imported "${private_headers}")
list(TRANSFORM imported REPLACE "DLL Name: " "")
list(TRANSFORM imported TOLOWER)
foreach(library IN LISTS imported)
  if(NOT library IN_LIST allowed_libraries)
    message(FATAL_ERROR "${LIBRARY} imports ${library}; it may import only [${allowed_libraries}]")
  endif()
endforeach()

# An import line is "<hint-name rva> <hint> <name>".
set(forbidden_functions AddVectoredExceptionHandler AddVectoredContinueHandler SuspendThread SetThreadContext)
foreach(function IN LISTS forbidden_functions)
  if(private_headers MATCHES "[ \t][0-9]+[ \t]+${function}\n")
    message(FATAL_ERROR "${LIBRARY} imports ${function}: a thread runtime came in with the link")
  endif()
endforeach()

# Data directory entry 9: "Entry 9 <address> <size> Thread Storage Directory [.tls]".
if(NOT private_headers MATCHES "Entry 9 ([0-9a-fA-F]+) ([0-9a-fA-F]+) Thread Storage Directory")
  message(FATAL_ERROR "objdump -p shows no data directory for ${LIBRARY}")
endif()
set(tls_directory "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
if(NOT tls_directory MATCHES "^0+$")
  message(FATAL_ERROR "${LIBRARY} has a thread-local storage directory: every thread of every host would run its callbacks")
endif()

execute_process(COMMAND ${OBJDUMP} -h ${LIBRARY} OUTPUT_VARIABLE section_headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "objdump -h failed on ${LIBRARY}")
endif()
# The flags follow the section's line: "CONTENTS, ALLOC, LOAD, DATA, SHARED".
if(NOT section_headers MATCHES "[ \t]\\.shr[ \t][^\n]*\n[^\n]*SHARED")
  message(FATAL_ERROR "${LIBRARY} has no shared .shr section:\n${section_headers}")
endif()

# Built without the stack protector: its guard and failure routine are a run-time library (libssp).
file(STRINGS ${LIBRARY} stack_protector LIMIT_COUNT 1 REGEX "stack smashing detected")
if(stack_protector)
  message(FATAL_ERROR "${LIBRARY} carries the stack protector's run-time library (libssp)")
endif()
