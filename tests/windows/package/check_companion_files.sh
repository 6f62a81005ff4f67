#!/usr/bin/env bash
# check_companion_files.sh ZIP CHECK_IMPORTS: the 64-bit zip's x86 folder holds the 32-bit service
# and hook library, which no machine here can run, so they are checked as files: 32-bit x86 code,
# imports from known system DLLs only, and for the library its exports by their 32-bit decorated
# names, its shared section and no thread runtime (check-imports runs the library's layout check).
set -uo pipefail
zip=$1 check_imports=$2
objdump=i686-w64-mingw32-objdump
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work" || { echo "companion: cannot unpack $zip"; exit 1; }
folder=$(echo "$work"/Vorlix-*/x86)
failures=0
mapfile -t companion < <("$(dirname "$0")/../../../scripts/packaging/shipped-files" companion)
for file in "${companion[@]}"; do
  if [ ! -f "$folder/$file" ]; then
    echo "companion: FAIL: x86/$file is not in $zip"
    failures=$((failures + 1))
    continue
  fi
  format=$("$objdump" -f "$folder/$file" | sed -n 's/.*file format //p')
  if [ "$format" != pei-i386 ]; then
    echo "companion: FAIL: x86/$file is '$format', not 32-bit x86 code (pei-i386)"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] || exit 1
"$check_imports" "$objdump" "$folder/vorlix_run.exe" "$folder/vorlix_hook.dll" || exit 1
echo "companion: x86/vorlix_run.exe and x86/vorlix_hook.dll are 32-bit, with known imports and the library's layout"
