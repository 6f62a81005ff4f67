# e2e_common.sh: what the end-to-end scripts share. Sourced, after setting `e2e_name` (the prefix of
# every message) and `bin` (the folder of the programs, from the script's first argument).
# e2e_check_machine TOOL...: the tools, the X display and the Wine session the scripts need.

readonly park_x=1270 park_y=1010  # off the fixture, so no window of it sees the mouse at start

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

# write_settings REG_FILE TRANSFER_FOCUS REQUIRE_WHEELABLE HORIZONTAL_WHEEL LINES CHARS [EXCLUDED]:
# the wheel settings and the fixture's two class rules ("Never" and "Translate"), written over
# whatever Wine's registry held, with the wheel lines and characters that the fixture will see.
write_settings() {
  local reg=$1 exclude=""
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
