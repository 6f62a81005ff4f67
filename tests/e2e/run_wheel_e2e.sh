#!/usr/bin/env bash
# run_wheel_e2e.sh BIN_DIR
# The wheel end to end under Wine: for each case, write the settings to Wine's registry, start the
# fixture program, move the real mouse over one of its windows with xdotool, turn the real wheel,
# move on to the fixture's sentinel window (which ends it) and read what the fixture logged.
# Every case runs twice: without the wheel service, where Wine alone delivers the wheel to the
# window under the cursor, and with it, where the hook decides; each case is chosen so that the two
# outcomes differ (the excluded program, the horizontal wheel switched off and the tilt over a
# translated window without a horizontal bar excepted, whose point is that they do not).
# Needs DISPLAY, WINEPREFIX with a running wineserver (scripts/wine-session), xdotool.
#   E2E_CASES="NAME..."   only these cases (all when unset); applied_exclusion runs with the
#                         service only
#   E2E_SERVICE=external  a wheel service started elsewhere runs already: only the runs with it,
#                         and this script neither starts nor stops a service
#   E2E_RUNS=plain|service  only the runs without the service, or only those with it (the pause
#                         and applied_exclusion cases included); both when unset
# With the service it also pauses and resumes it by its hotkey (xdotool), between the runs and in
# the middle of one, and checks that the fixture's turns are then the system's (the "pause" case).
set -uo pipefail

bin=${1:?usage: run_wheel_e2e.sh BIN_DIR}
bin=$(cd "$bin" && pwd)
e2e_name=e2e
source "$(dirname "$0")/e2e_common.sh"
e2e_check_machine wine xdotool
e2e_start wheel-e2e
log=$work/fixture.log
readonly wheel_lines=5          # lines per notch set for the fixture: not Wine's default of 3
readonly wheel_chars=4          # characters per tilt of the horizontal wheel: not the default of 3
readonly fixture_wait_s=30      # bounded waits; polls return as soon as the log shows the line

# wait_for_line REGEX: polls the log until a line matches or the bounded wait ends.
wait_for_line() {
  local deadline=$((SECONDS + fixture_wait_s))
  while [ $SECONDS -lt $deadline ]; do
    [ -f "$log" ] && tr -d '\r' <"$log" | grep -qE "$1" && return 0
    sleep 0.1
  done
  return 1
}

# center NAME: "x y" of the named window's rectangle in the log.
center() {
  tr -d '\r' <"$log" | awk -v n="$1" '$1 == "rect" && $2 == n { print int(($3 + $5) / 2), int(($4 + $6) / 2) }'
}

# The events of one run: what the fixture logged after "ready", up to "sentinel".
events() { tr -d '\r' <"$log" | sed -n '/^ready$/,/^sentinel$/p' | sed '1d;$d'; }
# What the fixture has logged since "ready", while it still runs.
events_so_far() { tr -d '\r' <"$log" | sed -n '/^ready$/,$p'; }

fixture_pid=""
before_turns=""  # a command run once the pointer is over the first window, before its turns
# run_fixture WINDOWS INPUT TURNS: one fixture run, the turns given over each of the windows named
# (several joined by "+", in order). INPUT is an xdotool button: 4 turns the wheel
# away from the user (delta +120), 5 towards (delta -120), 6 tilts it left (WM_MOUSEHWHEEL -120),
# 7 right (+120); or v<DELTA> / h<DELTA> for turns of any delta sent by SendInput; or c<DELTA>
# for turns sent while Ctrl is held with the keyboard in another program (ctrl_wheel).
run_fixture() {
  local windows=$1 button=$2 notches=$3 window
  start_fixture || return 1
  local at
  for window in ${windows//+/ }; do
    at=$(center "$window")
    xdotool mousemove $at
    # The wheel turns only once the fixture has seen the pointer over the window: a turn that
    # reached Wine before its window was mapped would be lost.
    if ! wait_for_line "^enter $window\$"; then
      fail "the pointer never reached $window"
    fi
    if [ -n "$before_turns" ]; then
      $before_turns || fail "$before_turns failed"
      before_turns=""
    fi
    case $button in
      [vh]*) wine "$bin/wheel_send.exe" "${button:0:1}" "${button:1}" "$notches" || fail "wheel_send failed" ;;
      c*) wine "$bin/ctrl_wheel.exe" "${button:1}" "$notches" || fail "ctrl_wheel failed" ;;
      *) xdotool click --repeat "$notches" --delay 60 "$button" ;;
    esac
  done
  end_fixture
}

# start_fixture: the fixture started with the pointer parked off it, and ready.
start_fixture() {
  xdotool mousemove $park_x $park_y
  rm -f "$log"
  wine "$bin/wheel_fixture.exe" "$(windows_path "$log")" >/dev/null 2>&1 &
  fixture_pid=$!
  if ! wait_for_line '^ready$'; then
    fail "fixture did not start"
    return 1
  fi
}

# end_fixture: the pointer onto the sentinel, which ends the fixture.
end_fixture() {
  # The sentinel's first mouse move comes after the wheel in the input order; by then the fixture
  # has handled the wheel and everything the hook posted for it.
  xdotool mousemove $(center sentinel)
  if ! wait_for_line '^sentinel$'; then
    fail "fixture never saw the sentinel"
    kill "$fixture_pid" 2>/dev/null
  fi
  wait "$fixture_pid" 2>/dev/null
  fixture_pid=""
  return 0
}

# expect COUNT REGEX: the run's events hold exactly COUNT lines matching REGEX.
current_case=""
expect() {
  local want=$1 pattern=$2 got
  got=$(events | grep -cE "$pattern")
  if [ "$got" -ne "$want" ]; then
    fail "$current_case: expected $want line(s) matching '$pattern', got $got"
    echo "---- fixture log"
    tr -d '\r' <"$log" | grep -v '^rect '
    echo "----"
  fi
}

# run_case NAME MODE(hook|plain) TRANSFER_FOCUS REQUIRE_WHEELABLE EXCLUDE HORIZONTAL WINDOW INPUT TURNS
run_case() {
  current_case="$1 ($2)"
  local mode=$2
  local excluded=""
  [ "$5" = 1 ] && excluded=wheel_fixture.exe
  write_settings "$work/settings.reg" "$3" "$4" "$6" "$wheel_lines" "$wheel_chars" $excluded || fail "reg import failed"
  run_fixture "$7" "$8" "$9" || return
  tr -d '\r' <"$log" | grep -q "^service $([ "$mode" = hook ] && echo yes || echo no)$" ||
    fail "$current_case: the fixture saw the service in the wrong state"
  check_"$1" "$mode"
  echo "e2e: $current_case done"
}

# Each check_<case> MODE states the outcome with the hook and without it.
check_ancestor() {  # over a child without scroll bars inside a scrollable pane
  if [ "$1" = hook ]; then
    expect 1 '^wheel pane -120$'
    expect 0 '^wheel inner '
  else
    expect 1 '^wheel inner -120$'
  fi
}

check_never() {  # over a scrollable window whose class has the "Never" rule
  if [ "$1" = hook ]; then
    expect 1 '^wheel never_parent 120$'
    expect 0 '^wheel never '
  else
    expect 1 '^wheel never 120$'
    expect 0 '^wheel never_parent '
  fi
}

# expect_setting NAME VALUE: the fixture logged the wheel setting NAME (lines, chars) as VALUE.
expect_setting() {
  local seen
  seen=$(tr -d '\r' <"$log" | awk -v n="$1" '$1 == n { print $2 }')
  [ "$seen" = "$2" ] || fail "$current_case: the fixture sees $seen wheel $1, not $2"
}

check_translate() {  # over a window whose class has the "Translate" rule, two notches
  expect_setting lines "$wheel_lines"
  if [ "$1" = hook ]; then
    expect $((2 * wheel_lines)) '^vscroll translate 1 0$'  # SB_LINEDOWN, no bar control
    expect 0 '^(vscroll|hscroll) translate [^1]'
    expect 0 '^wheel translate '
  else
    expect 2 '^wheel translate -120$'
    expect 0 '^vscroll '
  fi
}

# A turn over a plain child and then one over a window of a modern input site's class, both inside
# the scrollable pane: the hook takes the first to the pane and leaves the second to Wine, which gives
# it to the window under the cursor as it does without the hook.
check_modern() {
  expect 1 '^wheel modern -120$'
  if [ "$1" = hook ]; then
    expect 0 '^wheel inner '
  else
    expect 1 '^wheel inner -120$'
  fi
}

check_excluded() {  # the ancestor case with the fixture in ExcludeApplications: Wine's own way
  expect 1 '^wheel inner -120$'
}

check_wheelable() {  # RequireWheelableWindow on, over a child with nothing wheelable above it
  if [ "$1" = hook ]; then
    expect 0 '^wheel '
  else
    expect 1 '^wheel bare -120$'
  fi
}

check_focus_on() {  # TransferFocus on, over a child of a multi-line edit
  if [ "$1" = hook ]; then
    expect 1 '^focus edit$'
    expect 1 '^wheel edit -120 '
    expect 0 '^wheel edit_child '
  else
    expect 1 '^wheel edit_child -120$'
    expect 0 '^focus '
  fi
}

check_focus_off() {  # TransferFocus off: the wheel follows the cursor, the focus stays
  if [ "$1" = hook ]; then
    expect 1 '^wheel edit -120 '
    expect 0 '^wheel edit_child '
  else
    expect 1 '^wheel edit_child -120$'
  fi
  expect 0 '^focus '
}

check_dialog() {  # TransferFocus on, inside a dialog: focus by the dialog's rules, caret kept
  if [ "$1" = hook ]; then
    expect 1 '^focus dlg_edit$'
    expect 1 '^wheel dlg_edit -120 sel 3 3$'
    expect 0 '^wheel dlg_edit_child '
  else
    expect 1 '^wheel dlg_edit_child -120$'
    expect 0 '^focus '
  fi
}

# A turn over the palette (an owned pop-up beside the main window) and then one over the main
# window's pane: each goes to the scrollable pane under the cursor, and the focus follows into the
# palette and back into its owner.
check_palette() {
  if [ "$1" = hook ]; then
    expect 1 '^wheel palette_pane -120$'
    expect 0 '^wheel palette_inner '
    expect 1 '^wheel pane -120$'
    expect 0 '^wheel inner '
    expect 1 '^focus palette_pane$'
    expect 1 '^focus pane$'
  else
    expect 1 '^wheel palette_inner -120$'
    expect 1 '^wheel inner -120$'
    expect 0 '^focus '
  fi
}

# The same over the tool palette, an owned window made without WS_POPUP: it is of its owner's group
# as much as the pop-up palette is.
check_tool_palette() {
  if [ "$1" = hook ]; then
    expect 1 '^wheel tool_pane -120$'
    expect 0 '^wheel tool_inner '
    expect 1 '^wheel pane -120$'
    expect 0 '^wheel inner '
    expect 1 '^focus tool_pane$'
    expect 1 '^focus pane$'
  else
    expect 1 '^wheel tool_inner -120$'
    expect 1 '^wheel inner -120$'
    expect 0 '^focus '
  fi
}

check_noactivate() {  # a palette that never activates: its pane takes the turn, the focus stays
  if [ "$1" = hook ]; then
    expect 1 '^wheel noact_pane -120$'
    expect 0 '^wheel noact_inner '
  else
    expect 1 '^wheel noact_inner -120$'
  fi
  expect 0 '^focus '
}

check_tilt_ancestor() {  # a tilt over a child without scroll bars inside a scrollable pane
  if [ "$1" = hook ]; then
    expect 1 '^hwheel pane 120$'
    expect 0 '^hwheel inner '
  else
    expect 1 '^hwheel inner 120$'
  fi
  expect 0 '^wheel '
}

check_tilt_off() {  # the same with HorizontalWheel off: the tilt is Wine's to deliver either way
  expect 1 '^hwheel inner 120$'
}

check_tilt_translate() {  # two tilts to the left over a translated window with both bars
  expect_setting chars "$wheel_chars"
  if [ "$1" = hook ]; then
    expect $((2 * wheel_chars)) '^hscroll translate_h 0 0$'  # SB_LINELEFT, no bar control
    expect 0 '^(vscroll|hscroll) translate_h [^0]'
    expect 0 '^vscroll '
    expect 0 '^hwheel translate_h '
  else
    expect 2 '^hwheel translate_h -120$'
    expect 0 '^(vscroll|hscroll) '
  fi
}

# Two tilts over a translated window that has only a vertical bar: nothing to translate, so the tilt
# reaches the window as the tilt it is, with the hook as without it, rather than being swallowed.
check_tilt_vertical() {
  expect 2 '^hwheel translate -120$'
  expect 0 '^(vscroll|hscroll) '
}

# Ctrl held for another program while the wheel turns over a child without scroll bars: the turn
# reaches the pane with Ctrl in its key state, though the fixture never took the Ctrl key.
check_ctrl_ancestor() {
  if [ "$1" = hook ]; then
    expect 1 '^wheel pane -120$'
    expect 1 '^keys pane 8$'  # MK_CONTROL
  else
    expect 1 '^wheel inner -120$'
    expect 1 '^keys inner 8$'
  fi
}

check_fine_translate() {  # four SendInput turns of 30 (a quarter notch) over a translated window
  if [ "$1" = hook ]; then
    expect "$wheel_lines" '^vscroll translate 0 0$'  # one notch's worth of SB_LINEUP, in all
    expect 0 '^(vscroll|hscroll) translate [^0]'
    expect 0 '^wheel translate '
  else
    expect 4 '^wheel translate 30$'
    expect 0 '^vscroll '
  fi
}

service_running=0
cleanup() {
  if [ -n "$fixture_pid" ]; then
    kill "$fixture_pid" 2>/dev/null
    wait "$fixture_pid" 2>/dev/null
  fi
  [ $service_running = 1 ] && wine "$bin/service_ctl.exe" stop >/dev/null 2>&1
}
at_exit cleanup

#        case          TF RW EX HW window          input turns
cases=(
  "ancestor       1 0 0 1 inner          5     1"
  "never          1 0 0 1 never          4     1"
  "translate      1 0 0 1 translate      5     2"
  "modern         1 0 0 1 inner+modern   5     1"
  "excluded       1 0 1 1 inner          5     1"
  "wheelable      1 1 0 1 bare           5     1"
  "focus_on       1 0 0 1 edit_child     5     1"
  "focus_off      0 0 0 1 edit_child     5     1"
  "dialog         1 0 0 1 dlg_edit_child 5     1"
  "palette        1 0 0 1 palette_inner+inner 5 1"
  "tool_palette   1 0 0 1 tool_inner+inner 5 1"
  "noactivate     1 0 0 1 noact_inner    5     1"
  "tilt_ancestor  1 0 0 1 inner          7     1"
  "tilt_off       1 0 0 0 inner          7     1"
  "tilt_translate 1 0 0 1 translate_h    6     2"
  "tilt_vertical  1 0 0 1 translate      6     2"
  "ctrl_ancestor  1 0 0 1 inner          c-120 1"
  "fine_translate 1 0 0 1 translate      v30   4"
)

# The pause hotkey the service takes at start: Ctrl+Shift+F11 (VK_F11 0x7A, HOTKEYF_SHIFT|CONTROL;
# 890 in decimal). Not Ctrl+Alt+F1-12: the X server takes those to switch terminals.
readonly pause_hot_key=890 pause_keys=ctrl+shift+F11
# press_pause yes|no: the hotkey, and the wait until the shared state says so.
press_pause() {
  xdotool key $pause_keys
  wine "$bin/service_ctl.exe" paused "$1"
}
pause_now() { press_pause yes; }
resume_now() { press_pause no; }

# run_pause_run LABEL EXPECTED(hook|plain) [BEFORE_TURNS]: the ancestor case with the service
# running, paused or not; BEFORE_TURNS pauses or resumes while the fixture already runs.
run_pause_run() {
  current_case="pause: $1"
  write_settings "$work/settings.reg" 1 0 1 "$wheel_lines" "$wheel_chars" || fail "reg import failed"
  before_turns=${3:-}
  run_fixture inner 5 1 || return
  tr -d '\r' <"$log" | grep -q "^service yes$" || fail "$current_case: the fixture saw no service"
  check_ancestor "$2"
  echo "e2e: $current_case done"
}

check_pause() {
  run_pause_run "a running program's next turn is the system's" plain pause_now
  run_pause_run "a program started while paused" plain
  run_pause_run "a running program's next turn after Resume is redirected" hook resume_now
  run_pause_run "a program started after Resume" hook
}

selected() { [ -z "${E2E_CASES:-}" ] || [[ " $E2E_CASES " == *" $1 "* ]]; }

# applied_exclusion, with the service only: the fixture runs while its exclusion is applied the way
# the configuration program applies settings (written, then the running service restarted). Its
# turn before goes to the pane; its next turn, taken by the new service's hook in the same process,
# is left to Wine and reaches the window under the cursor.
run_applied_exclusion() {
  current_case="applied_exclusion (hook)"
  write_settings "$work/settings.reg" 1 0 1 "$wheel_lines" "$wheel_chars" || fail "reg import failed"
  start_fixture || return
  xdotool mousemove $(center inner)
  wait_for_line '^enter inner$' || fail "the pointer never reached inner"
  xdotool click 5
  wait_for_line '^wheel pane -120$' || fail "$current_case: the turn before the exclusion did not reach the pane"
  # Delivered by Wine, inner would have logged its turn before handing it on to the pane.
  events_so_far | grep -q '^wheel inner ' && fail "$current_case: the turn before the exclusion was left alone"
  write_settings "$work/settings.reg" 1 0 1 "$wheel_lines" "$wheel_chars" wheel_fixture.exe || fail "reg import failed"
  if wine "$bin/service_ctl.exe" stop; then service_running=0; else fail "the service did not stop cleanly"; fi
  wine "$bin/service_ctl.exe" start && service_running=1 || fail "the wheel service did not start again"
  xdotool click 5
  wait_for_line '^wheel inner -120$' || fail "$current_case: the turn after the exclusion was not left alone"
  end_fixture
  # The first turn reached the pane alone; only the second reached inner (whose default procedure
  # hands it on to the pane as well).
  expect 1 '^wheel inner -120$'
  echo "e2e: $current_case done"
}
# run_cases MODE: every selected case of the table
run_cases() {
  local mode=$1 row
  for row in "${cases[@]}"; do
    set -- $row
    selected "$1" && run_case "$1" "$mode" "$2" "$3" "$4" "$5" "$6" "$7" "$8"
  done
}

if [ "${E2E_SERVICE:-}" = external ]; then
  run_cases hook
else
  [ "${E2E_RUNS:-}" = service ] || run_cases plain
  if [ "${E2E_RUNS:-}" != plain ]; then
    service_running=1
    # Read once, when the service starts; write_settings first, so that the run puts the key back.
    write_settings "$work/settings.reg" 1 0 1 "$wheel_lines" "$wheel_chars" || fail "reg import failed"
    wine reg add 'HKCU\Software\Ostrel\Vorlix' /v PauseHotKey /t REG_DWORD /d $pause_hot_key /f >/dev/null 2>&1 ||
      fail "could not set the pause hotkey"
    if wine "$bin/service_ctl.exe" start; then
      run_cases hook
      selected pause && check_pause
      selected applied_exclusion && run_applied_exclusion
      if wine "$bin/service_ctl.exe" stop; then service_running=0; else fail "the service did not stop cleanly"; fi
    else
      fail "the wheel service did not start"
    fi
  fi
fi

if [ $failures -ne 0 ]; then
  echo "e2e: $failures failure(s)"
  exit 1
fi
case "${E2E_SERVICE:-}/${E2E_RUNS:-}" in
  external/* | */service) echo "e2e: all cases passed with the service" ;;
  */plain) echo "e2e: all cases passed without the service" ;;
  *) echo "e2e: all cases passed, with and without the service" ;;
esac
