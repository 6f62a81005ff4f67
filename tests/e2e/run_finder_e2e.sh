#!/usr/bin/env bash
# run_finder_e2e.sh BIN_DIR
# The window finder with the real mouse and keyboard under Wine: the fixture program shows windows
# of known classes, the driver shows the Add/Edit window class rule dialog; xdotool presses the
# left button on the finder icon, drags over a fixture window and releases it, plain, with Shift and
# with Ctrl, and finally cancels a pick with Escape. The driver logs the name its edit shows.
# Needs DISPLAY, WINEPREFIX with a running wineserver (scripts/wine-session), xdotool.
set -uo pipefail

bin=${1:?usage: run_finder_e2e.sh BIN_DIR}
bin=$(cd "$bin" && pwd)
e2e_name="finder e2e"
source "$(dirname "$0")/e2e_common.sh"
e2e_check_machine wine xdotool
e2e_start finder-e2e
fixture_log=$work/fixture.log
driver_log=$work/driver.log
readonly wait_s=30

# wait_for FILE LINE: polls until the file holds exactly that line (CRs stripped).
wait_for() {
  local deadline=$((SECONDS + wait_s))
  while [ $SECONDS -lt $deadline ]; do
    [ -f "$1" ] && tr -d '\r' <"$1" | grep -qxF -- "$2" && return 0
    sleep 0.1
  done
  return 1
}

# expect_line LINE: the driver logs LINE after the last mark.
mark=0
expect_line() {
  local deadline=$((SECONDS + wait_s))
  while [ $SECONDS -lt $deadline ]; do
    tr -d '\r' <"$driver_log" | tail -n +$((mark + 1)) | grep -qxF -- "$1" && return 0
    sleep 0.1
  done
  fail "$current: the driver never showed '$1'"
  echo "---- driver log"; tr -d '\r' <"$driver_log"; echo "----"
  return 1
}
set_mark() { mark=$(tr -d '\r' <"$driver_log" | wc -l); }

# point NAME DX DY: a point inside the fixture window NAME, DX and DY from its top left corner.
point() {
  tr -d '\r' <"$fixture_log" | awk -v n="$1" -v dx="$2" -v dy="$3" '$1 == "rect" && $2 == n { print $3 + dx, $4 + dy }'
}

fixture_pid="" driver_pid=""
cleanup() {
  xdotool keyup shift ctrl 2>/dev/null
  xdotool mouseup 1 2>/dev/null
  local pid
  for pid in $driver_pid $fixture_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}
at_exit cleanup

xdotool mousemove $park_x $park_y
wine "$bin/wheel_fixture.exe" "$(windows_path "$fixture_log")" >/dev/null 2>&1 &
fixture_pid=$!
wait_for "$fixture_log" ready || { echo "finder e2e: the fixture did not start"; exit 1; }
wine "$bin/finder_driver.exe" "$(windows_path "$driver_log")" >/dev/null 2>&1 &
driver_pid=$!
wait_for "$driver_log" ready || { echo "finder e2e: the driver did not start"; exit 1; }
finder=$(tr -d '\r' <"$driver_log" | awk '$1 == "finder" { print $2, $3 }')
edit=$(point edit 12 12)
bare=$(point bare 12 12)
fixture_path=$(windows_path "$bin/wheel_fixture.exe")

# pick CASE KEY(none|shift|ctrl) WHEN(before|during) EXPECTED: press on the icon, drag over the
# fixture's edit, hold KEY from before the press or only once the plain name shows, release.
pick() {
  current=$1
  local key=$2 when=$3 expected=$4
  set_mark
  xdotool mousemove $finder
  [ "$key" != none ] && [ "$when" = before ] && xdotool keydown "$key"
  xdotool mousedown 1
  expect_line "picking " || return
  xdotool mousemove $edit
  if [ "$key" != none ] && [ "$when" = during ]; then
    expect_line "picking Edit" || return
    xdotool keydown "$key"
  fi
  local seen=0
  expect_line "picking $expected" && seen=1
  xdotool mouseup 1
  # Wine's key state follows the real keyboard at once: the key stays down until the pick has ended.
  [ $seen = 1 ] && expect_line "idle $expected" && echo "finder e2e: $current done"
  [ "$key" != none ] && xdotool keyup "$key"
}

pick plain none before 'Edit'
pick shift shift before '<wheel_fixture.exe>\Edit'
pick ctrl ctrl before "<$fixture_path>\\Edit"

# Escape during a pick: the name before the pick comes back, the dialog stays.
current=escape
set_mark
xdotool mousemove $finder mousedown 1
if expect_line "picking " && { xdotool mousemove $bare; expect_line "picking VorlixFixturePlain"; }; then
  # The key goes to the dialog's own X window: under Xvfb there is no window manager to give the
  # keyboard focus to the window that holds the mouse.
  dialog_window=$(xdotool search --name '^Edit$' | head -n 1)
  xdotool key --window "$dialog_window" Escape
  expect_line "idle <$fixture_path>\\Edit" && echo "finder e2e: $current done"
fi
xdotool mouseup 1

if ! kill -0 "$driver_pid" 2>/dev/null; then fail "the dialog closed"; fi

if [ $failures -ne 0 ]; then
  echo "finder e2e: $failures failure(s)"
  exit 1
fi
echo "finder e2e: all picks passed"
