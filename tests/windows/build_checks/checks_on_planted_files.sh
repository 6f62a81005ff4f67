#!/usr/bin/env bash
# checks_on_planted_files.sh ROOT OBJDUMP PROGRAM_WITH_VERSION PROGRAM_WITH_COMCTL32
#                           PROGRAM_WITHOUT_STACK_PROTECTOR HOOK_TLS HOOK_VECTORED HOOK_VERSION BUILT...
# Each planted file must fail the import check, and each planted hook library the layout check
# too, with the message that names what was planted; the programs as built must pass.
set -uo pipefail
root=$1 objdump=$2 program_with_version=$3 program_with_comctl32=$4 program_without_stack_protector=$5
hook_tls=$6 hook_vectored=$7 hook_version=$8
shift 8
failures=0

expect_failure() {  # expect_failure WHAT MESSAGE COMMAND...
  local what=$1 message=$2 output
  shift 2
  if output=$("$@" 2>&1); then
    echo "FAIL: the check passed $what"
    failures=$((failures + 1))
  elif ! tr -s ' \n' '  ' <<<"$output" | grep -q -- "$message"; then  # CMake wraps its messages
    echo "FAIL: the check failed $what, but without \"$message\":"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok: the check fails $what"
  fi
}

imports() { "$root/scripts/check-imports" "$objdump" "$@"; }
layout() { cmake -DOBJDUMP="$objdump" -DLIBRARY="$1" -P "$root/hook/dll/check_dll_layout.cmake"; }

expect_failure "a program importing version.dll" "imports version.dll" imports "$program_with_version"
expect_failure "a program importing comctl32.dll without a manifest" \
  "imports comctl32.dll without a Common Controls dependency" imports "$program_with_comctl32"
expect_failure "a program without the stack protector" "has no stack protector" \
  imports "$program_without_stack_protector"
expect_failure "the hook library importing version.dll" "imports version.dll" imports "$hook_version"
expect_failure "the hook library with a TLS directory" "thread-local storage directory" imports "$hook_tls"
expect_failure "the hook library with a vectored handler" "imports AddVectoredExceptionHandler" imports "$hook_vectored"
expect_failure "the hook library layout with version.dll" "imports version.dll" layout "$hook_version"
expect_failure "the hook library layout with a TLS directory" "thread-local storage directory" layout "$hook_tls"
expect_failure "the hook library layout with a vectored handler" "imports AddVectoredExceptionHandler" layout "$hook_vectored"

if ! imports "$@"; then
  echo "FAIL: the programs as built do not pass check-imports"
  failures=$((failures + 1))
fi
exit $((failures != 0))
