# The test frameworks, for the tiers whose targets use them: GoogleTest (native tests, Windows-tier
# and emulated tiers' test programs) and Google Benchmark (bench tier).
include_guard(GLOBAL)

# GoogleTest from the Debian source package, built with whatever compiler this tier uses.
set(VORLIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(VORLIX_NATIVE OR (VORLIX_WINDOWS AND (VORLIX_WINDOWS_TESTS OR VORLIX_EMULATED_TIER)))
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${VORLIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
if(VORLIX_NATIVE)
  include(GoogleTest)
endif()
if(VORLIX_BENCH)
  find_package(benchmark REQUIRED)
endif()
