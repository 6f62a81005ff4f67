#!/usr/bin/env bash
# run_signing_test.sh MAKE_PACKAGES BUILD_DIR VERSION UNSIGNED_SETUP UNSIGNED_ZIP
# Signing, with a throwaway code-signing certificate made here by openssl:
#   1. the build's own packages are unsigned: neither the installer nor any program in the zip
#      carries a signature;
#   2. packed again with the certificate, every program in the zip and the installer verify;
#   3. that installer, run under Wine, writes an uninstaller that verifies too (it was signed
#      before it was packed), and removes itself again;
#   4. a signature that fails after osslsigncode began to write (a stand-in osslsigncode that
#      writes part of its output and fails): sign-file fails, leaves the file as it was and no
#      FILE.signing beside it.
# Needs WINEPREFIX with a running wineserver (scripts/wine-session), osslsigncode, openssl, unzip.
# It leaves the prefix and the build folder as it found them (package_cleanup.sh), whatever happens.
set -uo pipefail

make_packages=${1:?usage: run_signing_test.sh MAKE_PACKAGES BUILD_DIR VERSION UNSIGNED_SETUP UNSIGNED_ZIP FOLDER_PROCESSES_EXE}
build=${2:?} version=${3:?} unsigned_setup=${4:?} unsigned_zip=${5:?} folder_processes=${6:?}
for need in wine winepath unzip openssl osslsigncode; do
  command -v "$need" >/dev/null || { echo "signing: $need is not installed"; exit 1; }
done
[ -n "${WINEPREFIX:-}" ] || { echo "signing: no WINEPREFIX (run under scripts/wine-session)"; exit 1; }
export WINEDEBUG=-all
readonly uninstall_wait_s=60
readonly uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlix'

failures=0
fail() {
  echo "signing: FAIL: $*"
  failures=$((failures + 1))
}

here=$(dirname "$0")
source "$here/../../shell/test_cleanup.sh"
source "$here/../../shell/registry_undo.sh"
source "$here/package_cleanup.sh"
# Kept back from the test's timeout for the exit actions: an uninstallation and its end.
test_deadline 90
test_work_folder signing

# Packing installs the build into a staging folder, and cmake --install writes down what it
# installed in the build folder: the build's own record comes back afterwards.
if [ -f "$build/install_manifest.txt" ]; then
  cp -p "$build/install_manifest.txt" "$work/install_manifest.txt"
  at_exit cp -p "$work/install_manifest.txt" "$build/install_manifest.txt"
fi

# signed FILE [CA]: osslsigncode's verdict; with CA, the chain must end at that certificate.
signed() { osslsigncode verify ${2:+-CAfile "$2"} -in "$1" >"$work/verify.log" 2>&1; }
unsigned() { ! signed "$1" && grep -q "No signature found" "$work/verify.log"; }

# programs ZIP DIR: unpacks ZIP into DIR and lists its programs and libraries.
programs() {
  unzip -q -o "$1" -d "$2" && find "$2" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort
}

# --- 1. Unsigned without a certificate
checked=0
for file in "$unsigned_setup" $(programs "$unsigned_zip" "$work/unsigned"); do
  unsigned "$file" || fail "unsigned build: $(basename "$file") carries a signature"
  checked=$((checked + 1))
done
echo "signing: $checked files of the unsigned build carry no signature"

# --- 2. Packed with a throwaway certificate
cert=$work/cert
mkdir -p "$cert"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$cert/key.pem" -out "$cert/cert.pem" -days 2 \
  -subj "/CN=Vorlix Test Signing/O=Ostrel" -addext "extendedKeyUsage=codeSigning" 2>/dev/null &&
  printf 'throwaway password\n' >"$cert/password" &&
  openssl pkcs12 -export -inkey "$cert/key.pem" -in "$cert/cert.pem" -out "$cert/signing.pfx" \
    -passout "file:$cert/password" || { echo "signing: openssl could not make a certificate"; exit 1; }
VORLIX_SIGN_PFX=$cert/signing.pfx VORLIX_SIGN_PASSWORD_FILE=$cert/password \
  "$make_packages" "$build" win64 "$version" "$work/out" >/dev/null || { echo "signing: packing failed"; exit 1; }
setup=$work/out/Vorlix-$version-win64-setup.exe
checked=0
for file in "$setup" $(programs "$work/out/Vorlix-$version-win64.zip" "$work/signed"); do
  signed "$file" "$cert/cert.pem" || fail "signed build: $(basename "$file") does not verify: $(tail -1 "$work/verify.log")"
  checked=$((checked + 1))
done
echo "signing: $checked files of the signed build verify"

# --- 3. The uninstaller that the signed installer writes
instdir_win="$(wine cmd /c echo '%USERPROFILE%' 2>/dev/null | tr -d '\r')\\VorlixSigningTest"
instdir=$(winepath -u "$instdir_win" 2>/dev/null | tr -d '\r')
menu=$(winepath -u "$(wine cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs\\Vorlix" 2>/dev/null | tr -d '\r')
[ -n "$instdir" ] && [ -n "$menu" ] || { echo "signing: cannot find the prefix's user folders"; exit 1; }
package_undo_start "$instdir" "$menu"
at_exit end_processes_from "$instdir_win"
cleanup() {
  [ -f "$instdir/uninstall.exe" ] || return 0
  wine "$instdir/uninstall.exe" /S >/dev/null 2>&1
  local deadline=$((SECONDS + uninstall_wait_s))
  while [ $SECONDS -lt $deadline ] && [ -d "$instdir" ]; do sleep 0.5; done
}
at_exit cleanup
wine "$setup" /S "/D=$instdir_win"
status=$?
[ $status -eq 0 ] || fail "the signed installer ended with status $status"
if [ -f "$instdir/uninstall.exe" ]; then
  signed "$instdir/uninstall.exe" "$cert/cert.pem" ||
    fail "the installed uninstall.exe does not verify: $(tail -1 "$work/verify.log")"
  wine "$instdir/uninstall.exe" /S
  deadline=$((SECONDS + uninstall_wait_s))
  while [ $SECONDS -lt $deadline ] && { [ -d "$instdir" ] || wine reg query "$uninstall_key" >/dev/null 2>&1; }; do
    sleep 0.5
  done
  [ ! -e "$instdir" ] || fail "the signed uninstaller left $instdir"
else
  fail "the signed installer wrote no $instdir/uninstall.exe"
fi
echo "signing: the installed uninstaller checked"

# --- 4. A failed signature
stand_in=$work/failing-osslsigncode
mkdir -p "$stand_in"
cat >"$stand_in/osslsigncode" <<'EOF_STAND_IN'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do [ "$1" = -out ] && printf 'partial' >"$2"; shift; done
exit 1
EOF_STAND_IN
chmod +x "$stand_in/osslsigncode"
victim=$work/failing-signature.exe
cp "$unsigned_setup" "$victim"
if PATH=$stand_in:$PATH VORLIX_SIGN_PFX=$cert/signing.pfx VORLIX_SIGN_PASSWORD_FILE=$cert/password \
   "$(dirname "$make_packages")/sign-file" "$victim" 2>/dev/null; then
  fail "sign-file succeeded although osslsigncode failed"
fi
[ ! -e "$victim.signing" ] || fail "sign-file left $(basename "$victim").signing behind after osslsigncode failed"
cmp -s "$victim" "$unsigned_setup" || fail "sign-file changed the file although osslsigncode failed"
echo "signing: a failed signature leaves the file as it was and nothing beside it"

if [ $failures -ne 0 ]; then
  echo "signing: $failures failure(s)"
  exit 1
fi
echo "signing: unsigned build unsigned; signed programs, installer and uninstaller verify"
