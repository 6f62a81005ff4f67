# cases.sh: the ARM64 tier's cases, sourced by run_tier.sh (which sets run, tier, the display and
# the prefix). Each case_NAME runs in a subshell of its own and fails with a non-zero status; each
# ends the services it started. Wine for arm64 runs no x64 or x86 code: the package's x64\ and x86\
# companions cannot start here, so their start decision is tested with stand-ins
# (companion_start), and the service serves ARM64 programs alone.

# This Wine counts as an ARM PC that runs x86 programs, whose companion cannot start here: the
# service serves ARM64 programs alone, and says so.
readonly running_text="Vorlix is running for ARM64 programs only."
# The rest (fail, verdict, wait_for, status_shows, press, check_pkrverchk, the control ids) comes
# from tests/e2e/tier_common.sh, which run_tier.sh sources first.

# gui ARGUMENTS...: tests/e2e/gui_driver.cpp
gui() {
  wine "$run/a64/e2e/gui_driver.exe" "$@" | strip_cr
  return "${PIPESTATUS[0]}"
}

# runs_from FOLDER: a service runs, installed by FOLDER's hook library and started from
# FOLDER\vorlix_run.exe (quit_event_probe names the library's recorded installer)
runs_from() {
  local report
  report=$(wine "$run/a64/probe/quit_event_probe.exe" "$1\\vorlix_hook.dll" 2>/dev/null | strip_cr)
  [ "$(sed -n 's/^image //p' <<<"$report" | tr 'A-Z' 'a-z')" = "$(tr 'A-Z' 'a-z' <<<"$1\\vorlix_run.exe")" ]
}
ended() { ! runs_from "$1"; }
expect_service() { wait_for $service_wait_s runs_from "$1" || fail "$2: no service from $1 runs"; }
expect_ended() { wait_for $service_wait_s ended "$1" || fail "$2: the service from $1 still runs"; }

the_package() { echo "$run/a64/package"/Vorlix-*-arm64; }

# The hook library's four exports and its shared section across ARM64 processes, the quit event.
case_hook_exports() {
  wine "$run/a64/hook/hook_exports_test.exe"
}

# Which companions an ARM64 service starts, for what Windows 11 and Windows 10 on ARM say, with
# ARM64 stand-ins in the companions' roles; and that this system calls itself an ARM64 one.
case_companion_start() {
  wine "$run/a64/companion/companion_start_test.exe"
}

# The wheel in ARM64 programs with the ARM64 service and library, each case with and without it:
# vertical (a child without scroll bars), horizontal, a "Translate" class, an excluded program,
# the focus following; and with the service only, an exclusion applied while the fixture runs.
case_wheel() {
  E2E_CASES="ancestor tilt_ancestor translate excluded focus_on applied_exclusion" bash "$run/e2e/run_wheel_e2e.sh" "$run/a64/e2e"
}

# The window finder over an ARM64 program: plain, with Shift (the program's file name) and Ctrl (its
# full path), and Escape.
case_finder() {
  bash "$run/e2e/run_finder_e2e.sh" "$run/a64/e2e"
}

# The package's configuration program starts and stops its service, and its status line says
# which programs are served.
case_config() {
  local folder folder_win
  folder=$(the_package)
  folder_win=$(windows_path "$folder")
  wine "$folder/vorlix_cfg.exe" &
  status_shows "$not_running_text" "at start"
  press $id_start
  status_shows "$running_text" "Start"
  expect_service "$folder_win" "Start"
  press $id_stop
  status_shows "$not_running_text" "Stop"
  expect_ended "$folder_win" "Stop"
  gui "$cfg_title" close || fail "the configuration program did not close"
  wait
  verdict
}

# PKRverChk identifies a data file.
case_pkrverchk() {
  check_pkrverchk "$(the_package)"
  wait
  verdict
}

# The zip as a user installs and removes it: its service runs from the unpacked folder and serves a
# program, /release ends it and moves out or deletes the libraries, and the folder goes.
case_package() {
  local folder folder_win copy
  copy=$run/installed
  cp -r "$(the_package)" "$copy"
  folder_win=$(windows_path "$copy")
  wine "$copy/vorlix_run.exe" &
  expect_service "$folder_win" "started"
  E2E_SERVICE=external E2E_CASES=ancestor bash "$run/e2e/run_wheel_e2e.sh" "$run/a64/e2e" ||
    fail "a turn in an ARM64 program was not redirected by the package's service"
  wine "$copy/vorlix_run.exe" /release || fail "/release ended with status $?"
  expect_ended "$folder_win" "/release"
  wait
  [ ! -e "$copy/vorlix_hook.dll" ] || fail "/release left vorlix_hook.dll in the folder"
  rm -rf "$copy"
  [ ! -e "$copy" ] || fail "the folder could not be removed"
  verdict
}
