#!/usr/bin/env bash
# run_soak_e2e.sh BIN_DIR [TURNS]
# The wheel soak under Wine: writes the settings the end-to-end cases use to Wine's registry,
# starts the real wheel service and runs soak_driver, which turns the wheel thousands of times into
# the fixture program and checks where every turn arrives and that the fixture's resources stop
# growing; then stops the service, which must end cleanly after the soak.
# Needs DISPLAY, WINEPREFIX with a running wineserver (scripts/wine-session).
set -uo pipefail

bin=${1:?usage: run_soak_e2e.sh BIN_DIR [TURNS]}
turns=${2:-}
bin=$(cd "$bin" && pwd)
e2e_name=soak
source "$(dirname "$0")/e2e_common.sh"
e2e_check_machine wine
e2e_start soak-e2e
readonly wheel_lines=2  # not Wine's default of 3: a translated turn shows that the setting was read
readonly wheel_chars=4  # nor for the characters of a tilt

# The end-to-end settings: focus transfer on, class rules "never" and "translate" for the fixture.
write_settings "$work/settings.reg" 1 0 1 "$wheel_lines" "$wheel_chars" || { echo "soak: reg import failed"; exit 1; }

service_running=1
cleanup() {
  [ $service_running = 1 ] && wine "$bin/service_ctl.exe" stop >/dev/null 2>&1
}
at_exit cleanup

wine "$bin/service_ctl.exe" start || { echo "soak: the wheel service did not start"; exit 1; }

# The driver's output has CR line ends; strip them for a readable test log.
wine "$bin/soak_driver.exe" "$(windows_path "$work/fixture.log")" $turns | tr -d '\r'
status=${PIPESTATUS[0]}

if wine "$bin/service_ctl.exe" stop; then
  service_running=0
else
  echo "soak: FAIL: the wheel service did not stop cleanly after the soak"
  status=1
fi
exit "$status"
