# e2e_common.sh: what the end-to-end scripts share. Sourced, after setting `e2e_name` (the prefix of
# every message) and `bin` (the folder of the programs, from the script's first argument).
# e2e_check_machine TOOL...: the tools, the X display and the Wine session the scripts need.
# e2e_start NAME: the run's own folder in `work` (NAME names it), with a copy of the programs in
#   work/bin, which `bin` then names; at the end, whatever still runs from there is ended, the
#   settings that write_settings changed are put back, the pointer goes back where the run found
#   it and the folder is removed.
shell_helpers=$(dirname "${BASH_SOURCE[0]}")/../shell
source "$shell_helpers/test_cleanup.sh"
source "$shell_helpers/registry_undo.sh"

readonly park_x=1270 park_y=1010  # off the fixture, so no window of it sees the mouse at start
# What the scripts run. A copy of its own, not the build's folder: whatever was left beside the
# build's copies (an x86 folder, where the service would find a companion to start) stays out of
# the run, and whatever runs from the copy at the end is the run's own.
readonly e2e_programs=(vorlix_hook.dll vorlix_run.exe wheel_fixture.exe wheel_send.exe ctrl_wheel.exe service_ctl.exe
                       finder_driver.exe soak_driver.exe folder_processes.exe)
readonly settings_key='HKCU\Software\Ostrel\Vorlix' desktop_key='HKCU\Control Panel\Desktop'
# Time kept back from the test's timeout for the exit actions: stopping a service takes up to 20 s.
readonly e2e_exit_s=45

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

failures=0
fail() {
  echo "$e2e_name: FAIL: $*"
  failures=$((failures + 1))
}

e2e_check_machine() {
  local need
  for need in "$@"; do
    command -v "$need" >/dev/null || { echo "$e2e_name: $need is not installed"; exit 1; }
  done
  [ -n "${DISPLAY:-}" ] || { echo "$e2e_name: no X display (run under xvfb-run)"; exit 1; }
  [ -n "${WINEPREFIX:-}" ] || { echo "$e2e_name: no WINEPREFIX (run under scripts/wine-session)"; exit 1; }
  export WINEDEBUG=-all
}

e2e_start() {
  test_deadline $e2e_exit_s
  test_work_folder "$1"
  mkdir "$work/bin"
  cp "${e2e_programs[@]/#/$bin/}" "$work/bin/" || { echo "$e2e_name: cannot copy the programs"; exit 1; }
  bin=$work/bin
  pointer_at=$(xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')
  at_exit put_pointer_back
  at_exit registry_undo
  at_exit end_run_processes
}

# A later test's windows would appear under a pointer left where this run's fixture stood, and the
# crossing events of their appearing carry the pointer's place into the middle of its steps.
put_pointer_back() { [ -z "$pointer_at" ] || xdotool mousemove $pointer_at; }

end_run_processes() { wine "$bin/folder_processes.exe" end "$(windows_path "$work")"; }

# write_settings REG_FILE TRANSFER_FOCUS REQUIRE_WHEELABLE HORIZONTAL_WHEEL LINES CHARS [EXCLUDED]:
# the wheel settings and the fixture's two class rules ("Never" and "Translate"), written over
# whatever Wine's registry held, with the wheel lines and characters that the fixture will see.
# What they replace comes back at the end of the run.
settings_saved=0
write_settings() {
  local reg=$1 exclude=""
  if [ $settings_saved = 0 ]; then
    undo_key "$settings_key" && undo_value "$desktop_key" WheelScrollLines &&
      undo_value "$desktop_key" WheelScrollChars || return 1
    settings_saved=1
  fi
  [ -n "${7:-}" ] && exclude="\"$7\"=dword:00000000"
  cat >"$reg" <<REG
Windows Registry Editor Version 5.00

[-HKEY_CURRENT_USER\\Software\\Ostrel\\Vorlix]

[HKEY_CURRENT_USER\\Software\\Ostrel\\Vorlix]
"TransferFocus"=dword:0000000$2
"RequireForegroundWindow"=dword:00000001
"RequireWheelableWindow"=dword:0000000$3
"HorizontalWheel"=dword:0000000$4

[HKEY_CURRENT_USER\\Software\\Ostrel\\Vorlix\\SpecialWndClasses]
"VorlixFixtureNever"=dword:00040000
"VorlixFixtureTranslate"=dword:00020001

[HKEY_CURRENT_USER\\Software\\Ostrel\\Vorlix\\ExcludeApplications]
$exclude

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"WheelScrollLines"="$5"
"WheelScrollChars"="$6"
REG
  wine reg import "$(windows_path "$reg")" >/dev/null 2>&1
}
