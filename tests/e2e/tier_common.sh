# tier_common.sh: what the emulated tiers (tests/win32, tests/arm64) share, sourced by their
# run_tier.sh inside the tier's chroot: the prefix, the loop over the cases, and the checks of what
# a user sees. The tier defines gui (its gui_driver) and sets WINEPREFIX and WINESERVER; its cases
# use the rest.

readonly service_wait_s=60  # a service starts in seconds under emulation; bounded anyway
readonly not_running_text="Vorlix is not running."
readonly cfg_title="Vorlix Configuration"
readonly check_title="XPS Peakmere File Check"
# Control ids of the programs' windows (config/res/resource.h, filecheck/win/control_ids.h).
readonly id_status=1013 id_start=1014 id_stop=1015
readonly id_file_name=1001 id_file_type=1010 id_data_version=1012

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
verdict() { [ $failures -eq 0 ]; }

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
strip_cr() { tr -d '\r'; }

# wait_for SECONDS COMMAND...: polls COMMAND until it succeeds or the time is up
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.5
  done
}

# status_shows TEXT WHEN: the configuration program's status line says TEXT
status_shows() { gui "$cfg_title" text $id_status "$1" || fail "$2: the status line does not say '$1'"; }
press() { gui "$cfg_title" press "$1" || fail "cannot press button $1"; }

# check_pkrverchk FOLDER: FOLDER's PKRverChk identifies a data file and closes.
check_pkrverchk() {
  local sample=$run/samples/exchange.pkx
  mkdir -p "$(dirname "$sample")"
  printf 'XPSR\0\0\0001.10' >"$sample"
  wine "$1/PKRverChk.exe" &
  gui "$check_title" set $id_file_name "$(windows_path "$sample")" || fail "cannot type into PKRverChk"
  gui "$check_title" enter $id_file_name
  gui "$check_title" text $id_file_type " XPS Reduced Data Exchange file" || fail "PKRverChk: wrong file type"
  gui "$check_title" text $id_data_version "1.10" || fail "PKRverChk: wrong data version"
  gui "$check_title" close || fail "PKRverChk did not close"
}

# boot_prefix: a fresh prefix in WINEPREFIX (WINEARCH picks its kind), no crash dialog, Wine's own
# window frames (no window manager), and a wineserver kept up until the run ends. Start the X
# server first: a prefix keeps the screen size its desktop was first made with.
boot_prefix() {
  rm -rf "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1 || return 1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || return 1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
  # The server of those calls ends with them; a persistent one, which holds no output open, takes over.
  "$WINESERVER" -w
  "$WINESERVER" -p >/dev/null 2>&1 </dev/null
}

# run_cases TIER LOGS CASE...: each case_NAME in a subshell of its own, its output in LOGS/NAME.log,
# with "TIER tier: PASS NAME (N s)" or FAIL and the output; the counts in `passed` and `failed`.
# Each case runs in the background and is waited for, so a signal to the tier is handled at once,
# not only once the case has ended by itself; end_cut_short_case then ends what the case started.
case_pid=""
run_cases() {
  local tier_name=$1 logs=$2 name log started status
  shift 2
  passed=0 failed=0
  for name in "$@"; do
    log=$logs/$name.log
    started=$SECONDS
    ("case_$name") >"$log" 2>&1 &
    case_pid=$!
    wait "$case_pid"
    status=$?
    case_pid=""
    if [ $status -eq 0 ]; then
      passed=$((passed + 1))
      echo "$tier_name tier: PASS $name ($((SECONDS - started)) s)"
    else
      failed=$((failed + 1))
      echo "$tier_name tier: FAIL $name ($((SECONDS - started)) s)"
      sed 's/^/    /' "$log"
    fi
  done
}

# closing_line PASSED FAILED: the counts as ctest closes its run, "N% tests passed, N tests failed
# out of N", so that scripts/test adds up every tier as it adds up ctest's; like ctest's, the share
# is rounded and stays below 100% while anything failed.
closing_line() {
  local total=$(($1 + $2)) percent
  percent=$(((100 * $1 + total / 2) / total))
  [ "$2" -eq 0 ] || [ $percent -lt 100 ] || percent=99
  echo "$percent% tests passed, $2 tests failed out of $total"
}

source "$(dirname "${BASH_SOURCE[0]}")/../shell/process_tree.sh"  # descendants

# end_cut_short_case: the case still running when the tier is interrupted, with what it started
end_cut_short_case() {
  local pid
  [ -n "$case_pid" ] || return 0
  for pid in $(descendants "$case_pid") "$case_pid"; do kill -TERM "$pid" 2>/dev/null; done
  wait "$case_pid" 2>/dev/null
  case_pid=""
}
