#!/usr/bin/env bash
# run_tier.sh RUN_DIR [CASE...]: the ARM64 tier's cases, inside the chroot that
# scripts/setup-arm64-tier made (scripts/test-arm64-tier copies the files in, gives DISPLAY and
# calls this). One Wine prefix and one wineserver for every case; both end with the run.
# Prints PASS or FAIL per case (a failing case's output after it), and writes the counts in ctest's
# form ("N% tests passed, N tests failed out of N") to RUN_DIR/summary.
#   RUN_DIR/tier  this folder          RUN_DIR/e2e   tests/e2e's scripts
#   RUN_DIR/a64   the arm64 build's: e2e/ (the wheel programs, gui_driver), hook/ (hook_exports_test,
#                 hook_peer, vorlix_hook.dll), companion/ (companion_start_test and its stand-ins),
#                 probe/ (quit_event_probe), package/ (the zip unpacked)
set -uo pipefail
run=${1:?usage: run_tier.sh RUN_DIR [CASE...]}
shift
tier=$run/tier
# Wine's and the scripts' own temporary files go with the run's folder.
export PATH=$tier:/usr/sbin:/usr/bin:/sbin:/bin HOME=$run/home TMPDIR=$run/tmp
export WINEDEBUG=-all WINEPREFIX=$run/prefix WINESERVER=/usr/lib/wine/wineserver64
export WINEDLLOVERRIDES=winemenubuilder.exe=d  # no menu entries for what the cases install
readonly all_cases=(hook_exports companion_start wheel finder config pkrverchk package)

end_run() {
  declare -F end_cut_short_case >/dev/null && end_cut_short_case
  [ -d "$WINEPREFIX" ] && "$WINESERVER" -k >/dev/null 2>&1
}
trap end_run EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

source "$run/e2e/tier_common.sh"  # boot_prefix, run_cases, the checks the cases use

mkdir -p "$HOME" "$TMPDIR" "$run/logs"
started=$SECONDS
boot_prefix || { echo "arm64 tier: the prefix could not be made"; exit 1; }
echo "arm64 tier: display $DISPLAY, prefix booted in $((SECONDS - started)) s"

source "$tier/cases.sh"
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=("${all_cases[@]}")
run_cases arm64 "$run/logs" "${cases[@]}"
closing_line "$passed" "$failed" >"$run/summary"
[ $failed -eq 0 ]
