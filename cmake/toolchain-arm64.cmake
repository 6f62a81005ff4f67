# aarch64-w64-mingw32 with clang 19, lld and libc++: the compilers that scripts/setup-arm64-toolchain
# builds from Debian's packages into a folder of their own (VORLIX_ARM64_TOOLCHAIN_DIR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VORLIX_MINGW_TRIPLE aarch64-w64-mingw32)
if(DEFINED ENV{VORLIX_ARM64_TOOLCHAIN_DIR})
  set(VORLIX_ARM64_TOOLCHAIN_DIR $ENV{VORLIX_ARM64_TOOLCHAIN_DIR})
else()
  set(VORLIX_ARM64_TOOLCHAIN_DIR /var/cache/vorlix-arm64-toolchain)
endif()
set(_tools ${VORLIX_ARM64_TOOLCHAIN_DIR}/bin/${VORLIX_MINGW_TRIPLE})
if(NOT EXISTS ${_tools}-clang++)
  message(FATAL_ERROR "No arm64 toolchain in ${VORLIX_ARM64_TOOLCHAIN_DIR}: run scripts/setup-arm64-toolchain")
endif()
set(CMAKE_C_COMPILER ${_tools}-clang)
set(CMAKE_CXX_COMPILER ${_tools}-clang++)
set(CMAKE_RC_COMPILER ${_tools}-windres)
set(CMAKE_AR ${_tools}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_tools}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${_tools}-strip CACHE FILEPATH "")
# GNU objdump cannot read ARM64 PE files: the build checks read them through llvm's tools.
set(CMAKE_OBJDUMP ${CMAKE_CURRENT_LIST_DIR}/../scripts/pe-objdump CACHE FILEPATH "")
# lld gives a file with debug information a build id, a hash that covers the build's paths: the
# same commit must give the same bytes from any folder, stripped or not.
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-Wl,--build-id=none")
endforeach()
set(CMAKE_FIND_ROOT_PATH ${VORLIX_ARM64_TOOLCHAIN_DIR}/sysroot)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# No libgcc here: what a module linked without the C run time needs comes from compiler-rt.
set(VORLIX_COMPILER_RUNTIME_LIBRARY ${VORLIX_ARM64_TOOLCHAIN_DIR}/resource/lib/windows/libclang_rt.builtins-aarch64.a)
# Windows on ARM programs run only in the arm64 tier's chroot (scripts/test-arm64-tier).
