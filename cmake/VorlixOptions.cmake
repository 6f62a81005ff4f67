# The build's options and the compile and link options of every target, by tier.
#
#   VORLIX_TIER            native | fuzz | bench | windows  (set by the preset)
#   VORLIX_WERROR          warnings are errors (on when the CI environment variable is set)
#   VORLIX_SANITIZE        the native tier under AddressSanitizer and UndefinedBehaviorSanitizer
#   VORLIX_WINDOWS_TESTS   the Windows tier's tests, registered with ctest (the win64 preset)
#   VORLIX_EMULATED_TIER   win32 | arm64: the emulated tier whose programs a Windows build makes
#                          instead (tests/<tier>/CMakeLists.txt; the win32 and arm64 presets)
include_guard(GLOBAL)

set(VORLIX_TIER "native" CACHE STRING "native, fuzz, bench or windows")
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "")
  set(_vorlix_werror_default ON)
else()
  set(_vorlix_werror_default OFF)
endif()
option(VORLIX_WERROR "Treat warnings as errors" ${_vorlix_werror_default})
option(VORLIX_SANITIZE "Build the native tier with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VORLIX_WINDOWS_TESTS "Register the Windows-tier tests with ctest" ON)
# The win32 and arm64 presets: only the test programs that their tier runs under processor emulation
# (scripts/test-win32-tier, scripts/test-arm64-tier), built but not registered with ctest. The name
# is the tier's folder under tests/ and the TIERS that vorlix_windows_test takes.
set(VORLIX_EMULATED_TIER "" CACHE STRING "The emulated tier whose test programs to build: empty, win32 or arm64")
set_property(CACHE VORLIX_EMULATED_TIER PROPERTY STRINGS "" win32 arm64)

set(VORLIX_NATIVE OFF)
set(VORLIX_FUZZ OFF)
set(VORLIX_BENCH OFF)
set(VORLIX_WINDOWS OFF)
if(VORLIX_TIER STREQUAL "native")
  set(VORLIX_NATIVE ON)
elseif(VORLIX_TIER STREQUAL "fuzz")
  set(VORLIX_FUZZ ON)
elseif(VORLIX_TIER STREQUAL "bench")
  set(VORLIX_BENCH ON)
elseif(VORLIX_TIER STREQUAL "windows")
  set(VORLIX_WINDOWS ON)
else()
  message(FATAL_ERROR "Unknown VORLIX_TIER '${VORLIX_TIER}'")
endif()
# Portable cores are built on the host in every host tier.
if(VORLIX_NATIVE OR VORLIX_FUZZ OR VORLIX_BENCH)
  set(VORLIX_HOST ON)
else()
  set(VORLIX_HOST OFF)
endif()

set(VORLIX_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(VORLIX_ROOT ${VORLIX_ROOT} ABSOLUTE)

add_compile_options(-Wall -Wextra)
if(VORLIX_WERROR)
  add_compile_options(-Werror)
endif()

if(VORLIX_NATIVE AND VORLIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VORLIX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VORLIX_WINDOWS)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  # Everything we ship runs from a copied folder: no MinGW runtime DLL may be needed.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # No link time in the PE header: the same commit must give the same files, byte for byte.
  add_link_options(-Wl,--no-insert-timestamp)
  # The programs read files and the registry into buffers on the stack: a function whose buffer
  # overruns ends the program instead of returning through the overwritten frame. Its guard and
  # failure routine come from libssp, linked statically (scripts/check-imports requires them in
  # every program). The hook library goes without (vorlix_without_stack_protector): it links no
  # run-time library, and libssp would bring one into every program on the desktop.
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)
endif()

# For the hook library and what it links: see above.
function(vorlix_without_stack_protector target)
  if(VORLIX_WINDOWS)
    target_compile_options(${target} PRIVATE -fno-stack-protector)
  endif()
endfunction()
