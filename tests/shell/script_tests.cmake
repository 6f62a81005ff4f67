# The host-side test scripts end themselves, exit actions included, before ctest's timeout would
# kill them without a word (tests/shell/test_cleanup.sh, test_deadline): they learn the timeout
# from the environment.
include_guard(GLOBAL)

function(vorlix_script_test_timeout test seconds)
  set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT VORLIX_TEST_TIMEOUT_S=${seconds})
endfunction()
