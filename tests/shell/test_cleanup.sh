# test_cleanup.sh: what a host-side test script does on every way out (it passes, a step fails,
# the run times out, Ctrl-C). Sourced first; it sets the script's traps.
#   at_exit COMMAND...     runs COMMAND when the script ends, however it ends; the latest first
#   test_work_folder NAME  makes a fresh folder of the run's own in TMPDIR (or /tmp), in `work`,
#                          removed at the end, after every later exit action
#   test_deadline SECONDS  ends the script, exit actions included, once that much of the test's
#                          time (VORLIX_TEST_TIMEOUT_S, given by ctest) is left: ctest kills a
#                          test that overruns without a word, and no exit action would run
# Wine's menu builder writes the start-menu entries of whatever a test installs into the host's
# own home: it stays off for every Wine program a test script starts.
export WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

exit_actions=()
watchdog_pid=""
at_exit() {
  local quoted
  printf -v quoted '%q ' "$@"
  exit_actions+=("$quoted")
}
run_exit_actions() {
  local i
  if [ -n "$watchdog_pid" ]; then
    kill -TERM "$watchdog_pid" 2>/dev/null
    wait "$watchdog_pid" 2>/dev/null
    watchdog_pid=""
  fi
  for ((i = ${#exit_actions[@]} - 1; i >= 0; i--)); do eval "${exit_actions[i]}"; done
  exit_actions=()
}
trap run_exit_actions EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

test_work_folder() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-$1.XXXXXX") || { echo "$1: cannot make a work folder"; exit 1; }
  at_exit rm -rf "$work"
}

source "$(dirname "${BASH_SOURCE[0]}")/process_tree.sh"  # children_of

# The watchdog ends the script's own child processes first: bash runs its TERM trap only once the
# command it waits for has returned, and that command may be the one that hangs.
test_deadline() {
  local timeout=${VORLIX_TEST_TIMEOUT_S:-} script=$$
  [ -n "$timeout" ] || return 0
  local after=$((timeout - $1))
  [ $after -gt 0 ] || after=1
  (
    sleeper=""
    trap '[ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep "$after" &
    sleeper=$!
    wait "$sleeper"
    echo "$(basename "$0"): still running after $after s of the test's $timeout s: ending it"
    for child in $(children_of "$script"); do
      [ "$child" = "$BASHPID" ] || kill -TERM "$child" 2>/dev/null
    done
    kill -TERM "$script"
  ) &
  watchdog_pid=$!
}
