# The helpers that every component uses to declare its targets (cmake/VorlixOptions.cmake sets
# what they read).
#
#   vorlix_native_test(name SOURCES ... [LIBS ...])     GoogleTest program, native tier
#   vorlix_fuzz_target(name SOURCES ... [LIBS ...] CORPUS dir [SECONDS n])
#   vorlix_benchmark(name SOURCES ... [LIBS ...])       Google Benchmark program, bench tier
#   vorlix_windows_test(name SOURCES ... [LIBS ...] [DEPENDS targets] [TIMEOUT s] [SHARDS n]
#                       [SCALES dpi...] [TIERS tier...])
#                                                       GoogleTest program, Windows tier; with
#                                                       SCALES, one entry per screen DPI; with
#                                                       TIERS also built for those emulated tiers
#   vorlix_windows_program(target)                      a program with a UTF-16 entry point
#                                                       (wmain or wWinMain); static runtime,
#                                                       warnings and Unicode hold for every target
#   vorlix_resources(name SCRIPT rc [INCLUDES dirs] [DEPENDS files] [AFTER targets])
#                                                       a resource script compiled once; a program
#                                                       or test takes it by linking name
#   vorlix_copy_beside(name DESTINATION dir TARGETS targets)
#                                                       copies what the targets build into dir,
#                                                       for programs that load them by bare name
#   vorlix_emulated_tier_programs(DESTINATION dir)      what every emulated tier runs from the
#                                                       Windows tier's folders, gathered into dir
#   vorlix_ship(target)                                 copied into dist/<arch>/ by cmake --install
include_guard(GLOBAL)

function(vorlix_native_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VORLIX_NATIVE)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  # A table row's test is named by the row's name (or index), never by its printed value: a value
  # without a printer is its raw bytes, and the test command pads every line to the longest name.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS native)
endfunction()

function(vorlix_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT VORLIX_FUZZ)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 30)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # The kept corpus is copied, so what a run discovers never changes the repository.
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
            ${VORLIX_ROOT}/scripts/run-fuzzer $<TARGET_FILE:${name}> ${ARG_CORPUS} ${work} ${ARG_SECONDS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

function(vorlix_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VORLIX_BENCH)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

function(vorlix_windows_program target)
  # wmain / wWinMain: the command line arrives as UTF-16. UNICODE and the static runtime are set
  # for every target of the Windows tier (cmake/VorlixOptions.cmake).
  target_link_options(${target} PRIVATE -municode)
endfunction()

function(vorlix_resources name)
  cmake_parse_arguments(ARG "" "SCRIPT" "INCLUDES;DEPENDS;AFTER" ${ARGN})
  add_library(${name} OBJECT ${ARG_SCRIPT})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  # windres sees only the script: the files it pulls in must be named for a rebuild to follow them.
  if(ARG_DEPENDS)
    set_source_files_properties(${ARG_SCRIPT} TARGET_DIRECTORY ${name} PROPERTIES OBJECT_DEPENDS "${ARG_DEPENDS}")
  endif()
  if(ARG_AFTER)
    add_dependencies(${name} ${ARG_AFTER})
  endif()
endfunction()

function(vorlix_copy_beside name)
  cmake_parse_arguments(ARG "" "DESTINATION" "TARGETS" ${ARGN})
  set(stamps)
  foreach(target IN LISTS ARG_TARGETS)
    # A stamp per file: copy_if_different leaves an unchanged copy's time alone.
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}/${target}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_DESTINATION}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${ARG_DESTINATION}/$<TARGET_FILE_NAME:${target}>
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${target} $<TARGET_FILE:${target}>
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${stamps})
endfunction()

# What every Windows-tier test program carries: the job that ends whatever it leaves running, and
# scratch folders of its own. An object library, so that the job's registration, which nothing
# calls by name, is linked in.
function(vorlix_windows_test_isolation)
  if(TARGET vorlix_test_process_job)
    return()
  endif()
  set(common ${PROJECT_SOURCE_DIR}/tests/windows/common)
  add_library(vorlix_test_process_job OBJECT ${common}/test_process_job.cpp)
  target_include_directories(vorlix_test_process_job PUBLIC ${common})
  target_link_libraries(vorlix_test_process_job PRIVATE common_win GTest::gtest)
  add_library(vorlix_test_scratch STATIC ${common}/scratch_folder.cpp)
  target_include_directories(vorlix_test_scratch PUBLIC ${common})
  target_link_libraries(vorlix_test_scratch PUBLIC common_win)
endfunction()

function(vorlix_windows_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;SHARDS" "SOURCES;LIBS;DEPENDS;SCALES;TIERS" ${ARGN})
  if(NOT VORLIX_WINDOWS OR NOT (VORLIX_WINDOWS_TESTS OR (VORLIX_EMULATED_TIER IN_LIST ARG_TIERS)))
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  vorlix_windows_test_isolation()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vorlix_test_process_job vorlix_test_scratch GTest::gmock
    GTest::gtest_main)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(NOT VORLIX_WINDOWS_TESTS)
    return()  # the emulated tier runs the program itself
  endif()
  # Wine reads the screen DPI when a program starts: a layout test runs once per scale, alone, as
  # the scale holds for every program that starts in the prefix meanwhile.
  if(ARG_SCALES)
    foreach(dpi IN LISTS ARG_SCALES)
      add_test(NAME ${name}_at_${dpi} COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-at-scale ${dpi} $<TARGET_FILE:${name}>)
      set_tests_properties(${name}_at_${dpi} PROPERTIES LABELS windows TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL TRUE)
    endforeach()
    return()
  endif()
  # One ctest entry per program: GoogleTest's discovery would start Wine once more per program. A
  # long program is cut into SHARDS entries (GoogleTest's own sharding), each with the timeout.
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS windows TIMEOUT ${ARG_TIMEOUT})
    return()
  endif()
  math(EXPR last_shard "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    add_test(NAME ${name}_${shard} COMMAND ${name})
    set_tests_properties(${name}_${shard} PROPERTIES LABELS windows TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# For tests/<tier>/CMakeLists.txt: the programs of tests/windows that both emulated tiers run, laid
# out in dir as their cases find them: hook/ (the exports test beside its peer and the library whose
# shared section they share), probe/ (the quit event's probe of the package tests). The wheel's
# end-to-end programs are gathered by tests/e2e itself, for every Windows build.
function(vorlix_emulated_tier_programs)
  cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
  vorlix_copy_beside(${VORLIX_EMULATED_TIER}_tier_hook DESTINATION ${ARG_DESTINATION}/hook
    TARGETS hook_exports_test hook_peer vorlix_hook)
  # Without makensis there are no packages (cmake/VorlixPackage.cmake), and no probe of them.
  if(TARGET quit_event_probe)
    vorlix_copy_beside(${VORLIX_EMULATED_TIER}_tier_probe DESTINATION ${ARG_DESTINATION}/probe TARGETS quit_event_probe)
  endif()
endfunction()

function(vorlix_ship target)
  install(TARGETS ${target} RUNTIME DESTINATION . LIBRARY DESTINATION .)
endfunction()
