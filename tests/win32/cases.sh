# cases.sh: the 32-bit tier's cases, sourced by run_tier.sh (which sets run, tier, the display and
# the 64-bit prefix). Each case_NAME runs in a subshell of its own and fails with a non-zero status;
# each ends the services it started. The checks are of what a user sees (status lines, windows,
# wheel turns, files, processes ending), never of exception codes, which emulation gets wrong.

readonly running_text="Vorlix is running."
readonly running_64_only_text="Vorlix is running for 64-bit programs only."
# The rest (fail, verdict, wait_for, status_shows, press, check_pkrverchk, the control ids) comes
# from tests/e2e/tier_common.sh, which run_tier.sh sources first.

# gui ARGUMENTS...: tests/e2e/gui_driver.cpp, of the prefix's own bitness
gui() {
  local bits=64
  [ "${WINEARCH:-}" = win32 ] && bits=32
  wine "$run/w$bits/e2e/gui_driver.exe" "$@" | strip_cr
  return "${PIPESTATUS[0]}"
}

# installer_of BITS LIBRARY: the process id that a hook library (Windows path) records as its
# running installer, and that process's program file, as "PID PATH" (0 when none runs).
installer_of() {
  local report
  report=$(wine "$run/w$1/probe/quit_event_probe.exe" "$2" 2>/dev/null | strip_cr)
  printf '%s %s\n' "$(sed -n 's/^pid //p' <<<"$report")" "$(sed -n 's/^image //p' <<<"$report")"
}

# runs_from BITS FOLDER: a service of that bitness runs, installed by FOLDER's library and started
# from FOLDER\vorlix_run.exe
runs_from() {
  local pid image
  read -r pid image < <(installer_of "$1" "$2\\vorlix_hook.dll")
  [ -n "$pid" ] && [ "$pid" != 0 ] && [ "${image,,}" = "${2,,}\\vorlix_run.exe" ]
}
# ended BITS FOLDER: no service of FOLDER's library runs
ended() {
  local pid image
  read -r pid image < <(installer_of "$1" "$2\\vorlix_hook.dll")
  [ "${pid:-0}" = 0 ]
}
expect_service() {  # expect_service BITS FOLDER WHEN
  wait_for $service_wait_s runs_from "$1" "$2" || fail "$3: no $1-bit service from $2 runs"
}
expect_ended() {  # expect_ended BITS FOLDER WHEN
  wait_for $service_wait_s ended "$1" "$2" || fail "$3: the $1-bit service from $2 still runs"
}

# the_package BITS: the folder of that bitness's zip, as unpacked by scripts/test-win32-tier
the_package() { echo "$run/w$1/package"/Vorlix-*-win$1; }

installation_folder() {  # the installers' folder in this prefix, as Windows names it
  printf '%s\\Programs\\Vorlix' "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | strip_cr)"
}
# unix_path WINDOWS_PATH: fails when Wine gives no path, so no check runs on an empty one
unix_path() {
  local path
  path=$(wine winepath -u "$1" 2>/dev/null | strip_cr)
  [ -n "$path" ] && echo "$path"
}

# The hook library's exports under their 32-bit decorated names and its shared section across
# 32-bit processes: install and remove from two processes, the quit event.
case_hook_exports() {
  wine "$run/w32/hook/hook_exports_test.exe"
}

# The wheel in 32-bit programs with the 32-bit service, each case with and without it: a child
# without scroll bars, a "Translate" class, an excluded program, the focus following; and with the
# service only, an exclusion applied while the fixture runs.
case_wheel() {
  E2E_CASES="ancestor translate excluded focus_on applied_exclusion" bash "$run/e2e/run_wheel_e2e.sh" "$run/w32/e2e"
}

# The 64-bit package's service with its real 32-bit companion: both bitnesses' wheel, the status
# line through the companion's life, Stop and /stop.
# Wine 8 puts the newest hook first in a program's chain and, for a hook of the other bitness,
# tries to load its library there, fails and calls no further hook. The 64-bit service installs
# its hook after its companion's, so with both running a 64-bit program runs the 64-bit hook first
# and is served, and no 32-bit program reaches the 32-bit hook (Windows calls the other bitness's
# hook on its installer's thread instead). So the 32-bit turn is checked with the package's 32-bit
# service alone, started from x86\ by itself.
case_companion() {
  local folder folder_win pid image
  folder=$(the_package 64)
  folder_win=$(windows_path "$folder")
  wine "$folder/x86/vorlix_run.exe" &
  expect_service 32 "$folder_win\\x86" "started alone"
  E2E_SERVICE=external E2E_CASES=ancestor bash "$run/e2e/run_wheel_e2e.sh" "$run/w32/e2e" ||
    fail "a turn in a 32-bit program was not redirected"
  wine "$folder/x86/vorlix_run.exe" /stop || fail "/stop of the 32-bit service alone ended with status $?"
  expect_ended 32 "$folder_win\\x86" "/stop of the 32-bit service alone"

  wine "$folder/vorlix_run.exe" &
  expect_service 64 "$folder_win" "started"
  expect_service 32 "$folder_win\\x86" "started: its companion"
  verdict || return 1
  E2E_SERVICE=external E2E_CASES=ancestor bash "$run/e2e/run_wheel_e2e.sh" "$run/w64/e2e" ||
    fail "a turn in a 64-bit program was not redirected"

  wine "$folder/vorlix_cfg.exe" &
  status_shows "$running_text" "both halves run"
  read -r pid image < <(installer_of 32 "$folder_win\\x86\\vorlix_hook.dll")
  wine taskkill /f /pid "$pid" >/dev/null 2>&1 || fail "cannot kill the companion (process $pid)"
  status_shows "$running_64_only_text" "companion killed"
  expect_service 64 "$folder_win" "companion killed: the 64-bit service serves on"

  press $id_stop
  status_shows "$not_running_text" "Stop"
  expect_ended 64 "$folder_win" "Stop"
  press $id_start
  status_shows "$running_text" "Start"
  expect_service 32 "$folder_win\\x86" "Start: the companion"
  press $id_stop
  status_shows "$not_running_text" "Stop with both halves"
  expect_ended 64 "$folder_win" "Stop with both halves"
  expect_ended 32 "$folder_win\\x86" "Stop with both halves: the companion"

  press $id_start
  expect_service 32 "$folder_win\\x86" "Start again: the companion"
  wine "$folder/vorlix_run.exe" /stop || fail "/stop ended with status $?"
  expect_ended 64 "$folder_win" "/stop"
  expect_ended 32 "$folder_win\\x86" "/stop: the companion"
  status_shows "$not_running_text" "/stop"
  gui "$cfg_title" close || fail "the configuration program did not close"
  wait
  verdict
}

# "/release" of the 64-bit zip's folder (what Scoop runs) while a 32-bit service from another
# folder, the 32-bit zip's, runs: the quit event that every service the user starts waits on
# would stop that one too, so only this folder's service is stopped, and the other serves on.
case_release32() {
  local folder folder_win other other_win status
  other=$(the_package 32)
  other_win=$(windows_path "$other")
  folder=$run/release64
  rm -rf "$folder"
  cp -r "$(the_package 64)" "$folder"
  folder_win=$(windows_path "$folder")
  wine "$other/vorlix_run.exe" &
  expect_service 32 "$other_win" "the 32-bit zip's service"
  wine "$folder/vorlix_run.exe" &
  expect_service 64 "$folder_win" "the 64-bit zip's service"
  wine "$folder/vorlix_run.exe" /release
  status=$?
  [ $status -eq 0 ] || fail "/release ended with status $status, not 0 (this folder's service stopped)"
  expect_ended 64 "$folder_win" "/release"
  runs_from 32 "$other_win" || fail "/release stopped the 32-bit service of $other_win"
  wine "$other/vorlix_run.exe" /stop || fail "/stop of the 32-bit service ended with status $?"
  expect_ended 32 "$other_win" "/stop"
  wait
  rm -rf "$folder"
  verdict
}

# The 64-bit installer into the same prefix: the installed service starts the installed companion.
case_installer64() {
  local setup folder_win folder
  setup=$(echo "$run"/w64/package/Vorlix-*-win64-setup.exe)
  folder_win=$(installation_folder)
  wine "$setup" /S || fail "the installer ended with status $?"
  expect_service 64 "$folder_win" "installed"
  expect_service 32 "$folder_win\\x86" "installed: the companion"
  folder=$(unix_path "$folder_win") || { fail "no Unix path for $folder_win"; return 1; }
  [ -f "$folder/x86/vorlix_run.exe" ] || fail "installed: x86\\vorlix_run.exe is missing"
  wine "$folder/uninstall.exe" /S
  wait_for $service_wait_s test ! -e "$folder" || fail "uninstalled: $folder remains"
  expect_ended 64 "$folder_win" "uninstalled"
  verdict
}

# The 32-bit installer on 64-bit Windows: refuses, names the 64-bit file, installs nothing.
case_installer32_refused() {
  local setup
  setup=$(echo "$run"/w32/package/Vorlix-*-win32-setup.exe)
  expect_refusal "$setup" "$(basename "${setup/win32/win64}")"
}

# The arm64 installer (an x86 program, as NSIS makes no ARM64 one) on a PC that is no ARM one:
# refuses, names the 64-bit file, installs nothing.
case_installer_arm64_refused() {
  local setup
  setup=$(echo "$run"/a64/package/Vorlix-*-arm64-setup.exe)
  [ -f "$setup" ] || { fail "no arm64 installer: build the arm64 preset"; return 1; }
  expect_refusal "$setup" "$(basename "${setup/arm64/win64}")"
}

# expect_refusal SETUP NAMED: the installer, silent and shown, ends with a failure, names the file
# NAMED in its message, and installs nothing.
expect_refusal() {
  local setup=$1 named=$2 folder title job status
  folder=$(unix_path "$(installation_folder)") || { fail "no Unix path for the installation folder"; return 1; }
  [ ! -e "$folder" ] || { fail "an earlier installation is still in $folder"; return 1; }
  wine "$setup" /S
  status=$?
  [ $status -ne 0 ] || fail "silent: the installer ended with status 0"
  wine "$setup" &
  job=$!
  if title=$(gui find "install Vorlix with $named"); then
    gui "$title" press 1 || fail "cannot answer the installer's message"
  else
    fail "the installer did not name $named"
  fi
  wait_for 60 eval '! kill -0 $job 2>/dev/null' || { fail "the installer did not end"; kill "$job"; }
  wait "$job"
  status=$?
  [ $status -ne 0 ] || fail "the installer ended with status 0"
  [ ! -e "$folder" ] || fail "the refused installer installed into $folder"
  verdict
}

# The 32-bit packages on 32-bit Windows (a prefix of its own): the installer, the configuration
# program with its service, PKRverChk identifying a file, the uninstaller.
case_packages32() {
  export WINEARCH=win32 WINEPREFIX=$run/prefix32
  boot_prefix || { fail "the 32-bit prefix could not be made"; return 1; }
  local setup folder_win folder
  setup=$(echo "$run"/w32/package/Vorlix-*-win32-setup.exe)
  folder_win=$(installation_folder)
  wine "$setup" /S || fail "the installer ended with status $?"
  expect_service 32 "$folder_win" "installed"
  folder=$(unix_path "$folder_win") || { fail "no Unix path for $folder_win"; return 1; }

  wine "$folder/vorlix_cfg.exe" &
  status_shows "$running_text" "installed"
  press $id_stop
  status_shows "$not_running_text" "Stop"
  expect_ended 32 "$folder_win" "Stop"
  press $id_start
  status_shows "$running_text" "Start"
  expect_service 32 "$folder_win" "Start"
  gui "$cfg_title" close || fail "the configuration program did not close"

  check_pkrverchk "$folder"

  wine "$folder/uninstall.exe" /S
  wait_for $service_wait_s test ! -e "$folder" || fail "uninstalled: $folder remains"
  wait_for $service_wait_s eval '! wine "$run/w32/probe/quit_event_probe.exe" >/dev/null 2>&1' ||
    fail "uninstalled: the service still runs"
  wait
  verdict
}
