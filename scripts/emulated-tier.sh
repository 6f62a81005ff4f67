# emulated-tier.sh: what scripts/test-win32-tier and scripts/test-arm64-tier share on the host, sourced
# by both after they set root and tier (win32 or arm64, the tier's folder under tests/): the run's own
# folder inside the tier's chroot, ended with the run whatever happens, and the closing line.

# open_run CHROOT_DIR: run, a fresh folder in the chroot's /tmp, and inner, its path inside the
# chroot, with the tier's scripts copied in (the scripts write beside them): tests/<tier> as tier/,
# tests/shell as shell/, tests/e2e's scripts in e2e/. Its name holds no tier's name: the 32-bit
# tier's cases name the installer they expect by replacing "win32" in a package's path.
open_run() {
  run=$(mktemp -d "$1/tmp/vorlix-tier.XXXXXX")
  inner=/tmp/${run##*/}
  mkdir -p "$run/e2e"
  cp -r "$root/tests/$tier" "$run/tier"
  cp -r "$root/tests/shell" "$run/shell"
  cp "$root"/tests/e2e/*.sh "$run/e2e/"
}

run=""
tier_pid=""
end_run() {
  if [ -n "$tier_pid" ] && kill -0 "$tier_pid" 2>/dev/null; then
    kill -TERM "$tier_pid" 2>/dev/null  # it ends its case, its wineservers and its X server itself
    wait "$tier_pid" 2>/dev/null
  fi
  [ -z "$run" ] || rm -rf --one-file-system "$run"
}
trap end_run EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# run_cases_in_chroot COMMAND...: COMMAND starts the tier's run_tier.sh; it runs in the background and
# is waited for, so that a signal to this script is handled at once. Returns its status.
run_cases_in_chroot() {
  local status
  "$@" &
  tier_pid=$!
  wait "$tier_pid"
  status=$?
  tier_pid=""
  return $status
}

# print_counts: the cases' closing line, as run_tier.sh wrote it; a run that ended before it wrote
# one counts as one failure, so that scripts/test's sum shows it too.
print_counts() {
  local counts
  counts=$(cat "$run/summary" 2>/dev/null)
  if [ -z "$counts" ]; then
    echo "$tier tier: the run ended before its last case"
    counts=$(source "$root/tests/e2e/tier_common.sh" && closing_line 0 1)
  fi
  echo "$tier tier: $counts"
}
