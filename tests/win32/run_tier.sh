#!/usr/bin/env bash
# run_tier.sh RUN_DIR [CASE...]: the 32-bit tier's cases, inside the chroot that
# scripts/setup-win32-tier made (scripts/test-win32-tier copies the files in and calls this).
# One X server on a display of its own, one 64-bit Wine prefix and one wineserver for every case
# (the 32-bit-only installer case adds a 32-bit prefix of its own); all of it ends with the run.
# Prints PASS or FAIL per case (a failing case's output after it), and writes the counts in ctest's
# form ("N% tests passed, N tests failed out of N") to RUN_DIR/summary.
#   RUN_DIR/tier  this folder          RUN_DIR/e2e    tests/e2e's scripts
#   RUN_DIR/w32   the win32 build's    RUN_DIR/w64    the win64 build's
#     e2e/ (the wheel programs, with gui_driver), probe/ (quit_event_probe), package/ (the zip
#     unpacked, the installer);
#     w32 also hook/ (hook_exports_test, hook_peer, vorlix_hook.dll)
#   RUN_DIR/a64   the arm64 build's installer in package/, when it is built
set -uo pipefail
run=${1:?usage: run_tier.sh RUN_DIR [CASE...]}
shift
tier=$run/tier
# Wine's and the scripts' own temporary files go with the run's folder; so would the menu entries
# of what the cases install, but Wine's menu builder stays off.
export PATH=$tier:/usr/sbin:/usr/bin:/sbin:/bin HOME=$run/home TMPDIR=$run/tmp
export WINEDEBUG=-all WINEPREFIX=$run/prefix64 WINESERVER=/usr/lib/wine/wineserver64
export WINEDLLOVERRIDES=winemenubuilder.exe=d
# Far above the numbers xvfb-run -a gives the host's tests (99 up): X's socket names are shared
# with the host.
readonly first_display=1327 displays_tried=20
all_cases=(hook_exports wheel companion release32 installer64 installer32_refused packages32)
# The arm64 installer's refusal, when the arm64 preset is built (scripts/test builds it).
compgen -G "$run/a64/package/Vorlix-*-arm64-setup.exe" >/dev/null && all_cases+=(installer_arm64_refused)
readonly all_cases

xvfb_pid=""
end_run() {
  # A case cut short (Ctrl-C, a kill) first, with what it started, then every prefix's processes
  # and servers, then the X server: each by what this run started.
  local prefix
  declare -F end_cut_short_case >/dev/null && end_cut_short_case
  for prefix in "$run"/prefix*; do
    [ -d "$prefix" ] || continue
    WINEPREFIX=$prefix "$WINESERVER" -k >/dev/null 2>&1
    WINEPREFIX=$prefix "$WINESERVER" -w >/dev/null 2>&1
  done
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}
trap end_run EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# start_display: an Xvfb on the first free display from first_display; DISPLAY names it. -displayfd
# writes the number once the server listens; a number taken (by the host too) ends it at once.
start_display() {
  local n ready=$run/display
  for ((n = first_display; n < first_display + displays_tried; n++)); do
    [ -e "/tmp/.X$n-lock" ] && continue
    : >"$ready"
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3>"$ready" >/dev/null 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ] && kill -0 "$xvfb_pid" 2>/dev/null && [ ! -s "$ready" ]; do sleep 0.1; done
    if [ -s "$ready" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      echo "$xvfb_pid" >"$run/xvfb.pid"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}

source "$run/e2e/tier_common.sh"  # boot_prefix, run_cases, the checks the cases use

mkdir -p "$HOME" "$TMPDIR" "$run/logs"
start_display || { echo "win32 tier: no free X display from :$first_display"; exit 1; }
started=$SECONDS
boot_prefix || { echo "win32 tier: the 64-bit prefix could not be made"; exit 1; }
echo "win32 tier: display $DISPLAY, prefix booted in $((SECONDS - started)) s"

source "$tier/cases.sh"
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=("${all_cases[@]}")
run_cases win32 "$run/logs" "${cases[@]}"
closing_line "$passed" "$failed" >"$run/summary"
[ $failed -eq 0 ]
