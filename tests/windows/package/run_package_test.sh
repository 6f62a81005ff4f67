#!/usr/bin/env bash
# run_package_test.sh SETUP_EXE ZIP QUIT_EVENT_PROBE_EXE LIBRARY_HOLDER_EXE STAND_IN_RUN STAND_IN_HOOK
# The 64-bit packages under Wine, as a user meets them:
#   0. folders given with /D= that are not private to the user (outside the profile, the profile
#      itself, under LocalLow or Packages, spelled with characters NSIS drops or with "." parts,
#      leading out through a link): refused with status 3, nothing installed nor left created; a
#      folder holding a user's own file: refused with status 4, the file untouched;
#   1. the installer, silent (/S): files, Start-menu links, Run value and Uninstall entry (as the
#      winget manifest names it) in place, and the wheel service it started runs from the
#      installed folder;
#   2. the installer again, twice, over the running service and while programs still hold each
#      earlier version's hook libraries (both bitnesses): stopped first, running again afterwards,
#      every file updated, each held library set aside under a name of its own and left to the
#      next log-on by a command that Windows runs whole (260 characters, for a 20-character user
#      name) and that deletes them once they are released; "/release" of the zip's folder leaves
#      the installed service alone;
#   3. the silent uninstall once the holders ended: service ended; files, set-aside copies, links,
#      Run value, RunOnce value and Uninstall entry gone; the user's settings kept;
#   4. the zip unpacked: its service started from there, then stopped with "vorlix_run.exe /stop";
#   5. the zip's x86 folder, its 32-bit files replaced by 64-bit stand-ins in the companion's role
#      (no 32-bit program runs here): the service starts its companion, the companion's end leaves
#      the service serving, and "/stop" ends both;
#   6. what Scoop does on removal and update, in a fresh copy of the zip: "vorlix_run.exe /release"
#      ends its service while a program holds its library, and the folder can then be deleted.
# Needs WINEPREFIX with a running wineserver (scripts/wine-session) and unzip. It leaves the prefix
# as it found it (package_cleanup.sh), whatever happens.
set -uo pipefail

usage="usage: run_package_test.sh SETUP_EXE ZIP QUIT_EVENT_PROBE_EXE LIBRARY_HOLDER_EXE STAND_IN_RUN STAND_IN_HOOK FOLDER_PROCESSES_EXE"
setup=${1:?$usage}
zip=${2:?} probe=${3:?} holder=${4:?} stand_in_run=${5:?} stand_in_hook=${6:?} folder_processes=${7:?}
for need in wine winepath unzip python3; do
  command -v "$need" >/dev/null || { echo "package: $need is not installed"; exit 1; }
done
[ -n "${WINEPREFIX:-}" ] || { echo "package: no WINEPREFIX (run under scripts/wine-session)"; exit 1; }
[ -f "$setup" ] && [ -f "$zip" ] || { echo "package: build the packages first (target vorlix_package)"; exit 1; }
export WINEDEBUG=-all
here=$(dirname "$0")
source "$here/../../shell/test_cleanup.sh"
source "$here/../../shell/registry_undo.sh"
source "$here/package_cleanup.sh"
# Kept back from the test's timeout for the exit actions: a stop, an uninstallation and its end.
test_deadline 100
test_work_folder package

readonly service_wait_s=30 uninstall_wait_s=60 holder_wait_s=30
readonly run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
readonly run_once_key='HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce'
readonly cleanup_value=VorlixLeftovers
readonly exit_folder_refused=3 exit_folder_not_ours=4 exit_other_installation=5 exit_not_plain_files=6
readonly exit_not_running=17
# Windows runs a RunOnce command of at most this many characters.
readonly run_once_limit=260
readonly twenty_character_user='twenty_char_username'
readonly uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlix'
readonly settings_key='HKCU\Software\Ostrel\Vorlix'
shipped_files=$(cd "$(dirname "$0")/../../../scripts/packaging" && pwd)/shipped-files
mapfile -t packaged < <("$shipped_files")
mapfile -t companion < <("$shipped_files" companion)
# The 64-bit packages carry the 32-bit service and library in x86\.
readonly shipped=("${packaged[@]}" "${companion[@]/#/x86/}")
readonly links=("Vorlix Configuration.lnk" "PKRverChk File Check.lnk")

failures=0
fail() {
  echo "package: FAIL: $*"
  failures=$((failures + 1))
}

# The zip comes first: its vorlix_run.exe /stop also ends whatever service a failed step leaves.
unzip -q "$zip" -d "$work/unzipped" || { echo "package: cannot unpack $zip"; exit 1; }
unzipped=$(echo "$work"/unzipped/Vorlix-*)
[ -d "$unzipped" ] || { echo "package: the zip holds no Vorlix-<version>-<arch> folder"; exit 1; }

win_var() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
win_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }

instdir_win="$(win_var LOCALAPPDATA)\\Programs\\Vorlix"
instdir=$(unix_path "$instdir_win")
menu=$(unix_path "$(win_var APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Vorlix")
[ -n "$instdir" ] && [ -n "$menu" ] || { echo "package: cannot find the prefix's user folders"; exit 1; }

# reg_value KEY NAME: the value's data as reg prints it; fails when there is no such value.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v n="$2" '$1 == n && $2 ~ /^REG_/ { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print; found = 1 } END { exit !found }'
}
reg_key_exists() { wine reg query "$1" >/dev/null 2>&1; }
# file_sums DIR: every file below DIR with its checksum, in one order, to tell whether any changed.
file_sums() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }

profile_win=$(win_var USERPROFILE)
profile=$(unix_path "$profile_win")
[ -n "$profile" ] || { echo "package: cannot find the prefix's user folder"; exit 1; }
package_undo_start "$(dirname "$instdir")" "$menu" "$(unix_path "$(win_var TEMP)\\VorlixSetAside")" \
  "$profile/VorlixLinkOut" "$profile/VorlixUserFolder"
at_exit end_processes_from "$instdir_win"
at_exit end_processes_from "$(win_path "$work")"
cleanup() {
  release_holders
  wine "$unzipped/vorlix_run.exe" /stop >/dev/null 2>&1
  if [ -f "$instdir/uninstall.exe" ]; then
    wine "$instdir/uninstall.exe" /S >/dev/null 2>&1
    local deadline=$((SECONDS + uninstall_wait_s))
    while [ $SECONDS -lt $deadline ] && [ -d "$instdir" ]; do sleep 0.5; done
  fi
}
at_exit cleanup

# wait_for_job JOB SECONDS LABEL: JOB's exit status once it ends; a job still running after
# SECONDS is a failure of its own, ended so that the test goes on instead of hanging there.
wait_for_job() {
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ] && kill -0 "$1" 2>/dev/null; do sleep 0.2; done
  if kill -0 "$1" 2>/dev/null; then
    fail "$3: still running $2 s after it should have ended"
    kill -TERM "$1" 2>/dev/null
  fi
  wait "$1"
}

# hold_library NAME LIBRARY_WINDOWS_PATH: a program (library_holder) loads the hook library and
# keeps it, as a hooked program keeps the library of the version it met.
holder_jobs=()
hold_library() {
  local ready="$work/holder$1.ready"
  wine "$holder" "$2" "$(win_path "$ready")" "$(win_path "$work/release")" &
  holder_jobs+=($!)
  local deadline=$((SECONDS + holder_wait_s))
  while [ $SECONDS -lt $deadline ] && [ ! -f "$ready" ]; do sleep 0.2; done
  [ -f "$ready" ] || fail "holder $1 did not load $2"
}
release_holders() {
  [ ${#holder_jobs[@]} -gt 0 ] || return 0
  touch "$work/release"
  local job status
  for job in "${holder_jobs[@]}"; do
    wait_for_job "$job" "$holder_wait_s" "a library holder told to end"
    status=$?
    [ $status -eq 0 ] || fail "a library holder ended with status $status, not 0 (released)"
  done
  holder_jobs=()
  rm -f "$work/release"
}

# run_log_on_command COMMAND: runs a RunOnce value's '"...\cmd.exe" /d /v:off /c LINE' as Windows
# does at log-on. LINE goes into a batch file, which cmd reads as "cmd /c" reads its line: on
# wine's own command line, the arguments would be quoted anew.
run_log_on_command() {
  if [[ $1 =~ ^\"[^\"]*\\cmd\.exe\"\ /d\ /v:off\ /c\ (.*)$ ]]; then
    printf '%s\r\n' "${BASH_REMATCH[1]}" >"$work/command.cmd"
    wine cmd /d /v:off /c "$(win_path "$work/command.cmd")" >/dev/null 2>&1
  else
    fail "the RunOnce value '$1' is not a cmd.exe /d /v:off /c command"
  fi
}

# probe [LIBRARY]: quit_event_probe's report; its status says whether a service runs.
probe() { wine "$probe" "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
# recorded_pid LIBRARY: the service process that library records as running; 0 for none.
recorded_pid() { probe "$1" | sed -n 's/^pid //p'; }

# service_pid LIBRARY_WINDOWS_PATH: the id of the running service that installed the hook through
# that library, once there is one (the installer starts the service without waiting for it).
service_pid() {
  local deadline=$((SECONDS + service_wait_s)) report pid
  while [ $SECONDS -lt $deadline ]; do
    if report=$(probe "$1"); then
      pid=$(sed -n 's/^pid //p' <<<"$report")
      if [ -n "$pid" ] && [ "$pid" != 0 ] && [ "$pid" != "${2:-}" ]; then
        echo "$pid"
        return 0
      fi
    fi
    sleep 0.5
  done
  return 1
}

# expect_service_from FOLDER_WINDOWS_PATH [PID_IT_MUST_NOT_BE]: a service runs, started from there.
running_pid=""
expect_service_from() {
  local image
  if ! running_pid=$(service_pid "$1\\vorlix_hook.dll" "${2:-}"); then
    fail "no wheel service from $1 runs${2:+ other than process $2}"
    probe "$1\\vorlix_hook.dll"
    return 1
  fi
  image=$(probe "$1\\vorlix_hook.dll" | sed -n 's/^image //p')
  [ "${image,,}" = "${1,,}\\vorlix_run.exe" ] || fail "the running service is '$image', not $1\\vorlix_run.exe"
}

expect_no_service() {
  if probe >/dev/null; then fail "$1: a wheel service still runs"; fi
}

# --- 0. A folder that is not private to the user is refused: another account, or a sandboxed
# program (LocalLow, an app container's Packages folder), could change the library there. NSIS
# silently drops / | < > * ? " : from /D=, so such a spelling is refused before it can lead
# elsewhere; "." and ".." parts too. A link inside the profile that leads out (Wine follows a Unix
# symbolic link as Windows follows a junction, and cannot make a junction itself) is refused once
# the folder is created, and what was created is removed again.
outside=$work/outside
mkdir -p "$outside"
ln -sfn "$outside" "$profile/VorlixLinkOut"
refused_folders=('C:\Vorlix' 'C:\users\Public\Vorlix' "$profile_win\..\Public\Vorlix" "$profile_win"
  "$profile_win\\" "$profile_win\AppData\LocalLow" "$profile_win\AppData\LocalLow\Vorlix"
  "$(win_var LOCALAPPDATA)\Packages\Ostrel.Sandboxed_1a2b3c\Vorlix" "$profile_win\/..\/..\Vorlix"
  "$profile_win\Vor|lix" "$profile_win\Vor<li>x" "$profile_win\Vorlix:data" "$profile_win\Vor*li?x"
  "$profile_win\.\Vorlix" "$profile_win\Vorlix\.." "$profile_win\Vorlix." "$profile_win\VorlixLinkOut\Vorlix"
  "$profile_win\Apps2\%USERNAME%" "$profile_win\Apps2\%PATHEXT:~0,1%%PATHEXT:~0,1%\Vorlix")
# What the command interpreter would make of the percent signs: a folder and a file that must stay.
user_name=$(win_var USERNAME)
decoy=$profile/Apps2/$user_name
mkdir -p "$decoy"
printf 'keep me\r\n' >"$decoy/keep.txt"
# What any refused installation could have left: a file or folder of ours anywhere on drive C.
drive_c=$(unix_path 'C:\')
ours_on_drive_c() { find "$drive_c" -path "$drive_c/windows" -prune -o -iname '*vorlix*' -print | sort; }
ours_before=$(ours_on_drive_c)
for folder in "${refused_folders[@]}"; do
  wine "$setup" /S "/D=$folder"
  status=$?
  [ $status -eq $exit_folder_refused ] ||
    fail "/D=$folder: the installer ended with status $status, not $exit_folder_refused (folder refused)"
done
[ "$(ours_on_drive_c)" = "$ours_before" ] ||
  fail "refused folders: drive C holds new files or folders: $(comm -13 <(echo "$ours_before") <(ours_on_drive_c) | tr '\n' ' ')"
reg_key_exists "$uninstall_key" && fail "refused folders: an Uninstall entry was written"
[ -z "$(ls -A "$outside")" ] || fail "/D= through a link: $outside holds $(ls -A "$outside" | tr '\n' ' ')"
rm -f "$profile/VorlixLinkOut"
[ "$(ls -A "$profile/Apps2")" = "$user_name" ] && [ "$(ls -A "$decoy")" = keep.txt ] ||
  fail "refused folders: Apps2 now holds $(cd "$profile/Apps2" && find . | tr '\n' ' ')"
rm -rf "$profile/Apps2"
echo "package: folders that are not private to the user refused (${#refused_folders[@]} cases)"

# A folder of the user's own: installing would overwrite their README.txt, removing delete it.
user_folder_win="$profile_win\\VorlixUserFolder"
user_folder=$(unix_path "$user_folder_win")
mkdir -p "$user_folder"
printf 'my own notes\r\n' >"$user_folder/README.txt"
wine "$setup" /S "/D=$user_folder_win"
status=$?
[ $status -eq $exit_folder_not_ours ] ||
  fail "/D=<a folder of the user's>: the installer ended with status $status, not $exit_folder_not_ours (not ours)"
[ "$(ls -A "$user_folder")" = README.txt ] && [ "$(cat "$user_folder/README.txt")" = $'my own notes\r' ] ||
  fail "/D=<a folder of the user's>: it now holds $(ls -A "$user_folder" | tr '\n' ' ')and README.txt reads '$(cat "$user_folder/README.txt")'"
reg_key_exists "$uninstall_key" && fail "/D=<a folder of the user's>: an Uninstall entry was written"
rm -rf "$user_folder"
echo "package: a folder holding the user's own files refused"

# --- 1. Fresh silent installation
wine reg add "$settings_key" /v TransferFocus /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine "$setup" /S
status=$?
[ $status -eq 0 ] || fail "the installer ended with status $status"
for file in "${shipped[@]}" uninstall.exe; do
  [ -f "$instdir/$file" ] || fail "installed: $file is missing in $instdir"
done
for file in "${shipped[@]}"; do
  cmp -s "$instdir/$file" "$unzipped/$file" || fail "installed: $file differs from the zip's"
done
for link in "${links[@]}"; do
  [ -f "$menu/$link" ] || fail "installed: Start-menu link '$link' is missing"
done
run_value=$(reg_value "$run_key" Vorlix) || fail "installed: no Run value 'Vorlix'"
[ "${run_value,,}" = "\"${instdir_win,,}\\vorlix_run.exe\"" ] ||
  fail "installed: the Run value is '$run_value', not \"$instdir_win\\vorlix_run.exe\""
uninstall_string=$(reg_value "$uninstall_key" UninstallString) || fail "installed: no Uninstall entry"
[ "${uninstall_string,,}" = "\"${instdir_win,,}\\uninstall.exe\"" ] ||
  fail "installed: UninstallString is '$uninstall_string'"
expect_service_from "$instdir_win"
first_pid=$running_pid
echo "package: fresh installation checked (service $first_pid from $instdir_win)"

# --- 1b. winget finds the installed package by the manifest's ProductCode (the Uninstall key's
# name) and AppsAndFeaturesEntries: they must be what the installer wrote.
mkdir -p "$work/manifests"
cp "$setup" "$zip" "$work/manifests/"
python3 "$(dirname "$0")/../../../scripts/packaging/write-manifests" "$work/manifests" \
  "$(basename "$setup" | sed -n 's/^Vorlix-\(.*\)-win[0-9]*-setup\.exe$/\1/p')" ||
  fail "write-manifests failed"
manifest="$work/manifests/winget/Ostrel.Vorlix.installer.yaml"
product_code=$(sed -n 's/^ProductCode: //p' "$manifest")
[ "$product_code" = "${uninstall_key##*\\}" ] ||
  fail "winget: ProductCode '$product_code' is not the Uninstall key's name '${uninstall_key##*\\}'"
for field in DisplayName Publisher DisplayVersion ProductCode; do
  expected=$(sed -n "s/^[- ] $field: //p" "$manifest")
  if [ $field = ProductCode ]; then
    actual=${uninstall_key##*\\}
  else
    actual=$(reg_value "$uninstall_key" $field) || actual="(none)"
  fi
  [ -n "$expected" ] && [ "$actual" = "$expected" ] ||
    fail "winget: AppsAndFeaturesEntries $field is '$expected', the installer wrote '$actual'"
done
echo "package: the winget manifest's Apps & features entry matches the installed one"

# --- 2. Installing again, twice, over the running service while programs hold each earlier
# version's library: the second update meets both a held library and a held set-aside copy.
previous_pid=$first_pid
for update in 2 3; do
  hold_library $((update - 1)) "$instdir_win\\vorlix_hook.dll"
  hold_library $((update - 1))x86 "$instdir_win\\x86\\vorlix_hook.dll"
  held_file=$(stat -c %i "$instdir/vorlix_hook.dll")
  wine "$setup" /S
  status=$?
  [ $status -eq 0 ] || fail "installation $update ended with status $status"
  # Every update ships the same bytes here, so only the file itself tells a library replaced from
  # one skipped because it was in use.
  [ "$(stat -c %i "$instdir/vorlix_hook.dll")" != "$held_file" ] ||
    fail "installation $update: vorlix_hook.dll was not replaced; the held copy is still in place"
  for file in "${shipped[@]}"; do
    cmp -s "$instdir/$file" "$unzipped/$file" || fail "installation $update: $file differs from the zip's"
  done
  # Only one service runs at a time (a second one ends at once): a new process id means that the
  # installer stopped the old service and started the new one.
  expect_service_from "$instdir_win" "$previous_pid"
  previous_pid=$running_pid
  set_aside=$(cd "$instdir" && ls vorlix_hook.dll.*.old x86/vorlix_hook.dll.*.old 2>/dev/null | sort | tr '\n' ' ')
  [ "$(wc -w <<<"$set_aside")" -eq $((2 * (update - 1))) ] ||
    fail "installation $update: set aside '$set_aside', not one copy per held library"
  cleanup_command=$(reg_value "$run_once_key" "$cleanup_value") ||
    fail "installation $update: no RunOnce value '$cleanup_value' for the copies still in use; the key holds: $(wine reg query "$run_once_key" 2>&1 | tr -d '\r' | tr '\n' ' ')"
  [[ "${cleanup_command,,}" == *"cd /d \"${instdir_win,,}\" && ("*"del "*"\"vorlix_hook.dll.*.old\""*"\"x86\\vorlix_hook.dll.*.old\""* ]] ||
    fail "installation $update: the RunOnce value '${cleanup_command:-}' does not delete both set-aside libraries in $instdir_win"
  # The same command for a user with a 20-character name, whose profile is longer than this one's.
  long_command=${cleanup_command//"$profile_win"/"C:\\Users\\$twenty_character_user"}
  [ "$long_command" != "$cleanup_command" ] && [ ${#long_command} -le $run_once_limit ] ||
    fail "installation $update: the RunOnce value is ${#long_command} characters for a 20-character user name, more than Windows runs ($run_once_limit): $long_command"
done
echo "package: two updates over held libraries checked (set aside: $set_aside; service $running_pid)"

# Scoop's removal of a zip's folder stops that folder's service only: the installed one runs on.
unzip -q "$zip" -d "$work/scoop_beside" || fail "cannot unpack $zip again"
wine "$work"/scoop_beside/Vorlix-*/vorlix_run.exe /release
status=$?
[ $status -eq $exit_not_running ] ||
  fail "/release from the zip's folder ended with status $status, not $exit_not_running (no service from there)"
[ "$(recorded_pid "$instdir_win\\vorlix_hook.dll")" = "$running_pid" ] ||
  fail "/release from the zip's folder stopped the installed service"

release_holders
# What the user's next log-on runs: the set-aside copies go once released.
run_log_on_command "$cleanup_command"
left=$(cd "$instdir" && ls vorlix_hook.dll.*.old x86/vorlix_hook.dll.*.old 2>/dev/null | tr '\n' ' ')
[ -z "$left" ] || fail "the RunOnce command left the set-aside copies $left"

# --- 2b. One registered installation at a time. A second folder is refused while the first
# holds the registered one; a folder is known as an installation by its own files, whatever the
# entry says; and a copy's uninstaller (an earlier release allowed two installations, a user may
# copy one) removes only what names its own folder and stops only its own folder's service.
links_and_values() {
  local link
  for link in "${links[@]}"; do printf '%s ' "$link" "$(stat -c %Y "$menu/$link" 2>/dev/null)"; done
  reg_value "$run_key" Vorlix
  reg_value "$uninstall_key" InstallLocation
}
registered=$(links_and_values)
second_win="$profile_win\Apps4\Vorlix"
second=$(unix_path "$second_win")
wine "$setup" /S "/D=$second_win"
status=$?
[ $status -eq $exit_other_installation ] ||
  fail "/D=<a second folder>: the installer ended with status $status, not $exit_other_installation (installed elsewhere)"
[ ! -e "$profile/Apps4" ] || fail "/D=<a second folder>: $profile/Apps4 was created"
[ "$(links_and_values)" = "$registered" ] || fail "/D=<a second folder>: the registration changed to: $(links_and_values)"
[ "$(recorded_pid "$instdir_win\\vorlix_hook.dll")" = "$running_pid" ] || fail "/D=<a second folder>: the service was stopped"

# The entry names a folder that is gone, or this folder spelled through another drive: updated.
real_instdir=$(realpath "$instdir")
for location in "$profile_win\Gone\Vorlix" "Z:${real_instdir//\//\\}"; do
  wine reg add "$uninstall_key" /v InstallLocation /t REG_SZ /d "$location" /f >/dev/null 2>&1
  wine "$setup" /S
  status=$?
  [ $status -eq 0 ] || fail "entry naming '$location': the update ended with status $status, not 0"
  [ "$(reg_value "$uninstall_key" InstallLocation)" = "$instdir_win" ] ||
    fail "entry naming '$location': InstallLocation is now '$(reg_value "$uninstall_key" InstallLocation)'"
  expect_service_from "$instdir_win" "$running_pid"
done
registered=$(links_and_values)

# A copy of the installation in a second folder, removed with its own uninstaller.
mkdir -p "$(dirname "$second")"
cp -a "$instdir" "$second"
wine "$second/uninstall.exe" /S
deadline=$((SECONDS + uninstall_wait_s))
while [ $SECONDS -lt $deadline ] && [ -e "$second" ]; do sleep 0.5; done
[ ! -e "$second" ] || fail "the copy's uninstaller left $second, holding $(ls -A "$second" | tr '\n' ' ')"
[ "$(links_and_values)" = "$registered" ] ||
  fail "the copy's uninstaller changed the registration of $instdir_win to: $(links_and_values)"
[ "$(recorded_pid "$instdir_win\\vorlix_hook.dll")" = "$running_pid" ] ||
  fail "the copy's uninstaller stopped the service of $instdir_win"
rm -rf "$profile/Apps4"
echo "package: one registered installation (a second folder refused, a stale entry taken over, a copy's uninstaller left the first alone)"

# --- 3. Silent uninstall. The uninstaller runs from a copy of itself in the temporary folder and
# returns at once, so its end shows as its last step done: the Uninstall entry gone.
wine "$instdir/uninstall.exe" /S
deadline=$((SECONDS + uninstall_wait_s))
while [ $SECONDS -lt $deadline ] && { [ -d "$instdir" ] || reg_key_exists "$uninstall_key"; }; do sleep 0.5; done
expect_no_service "uninstalled"
[ ! -e "$instdir" ] || fail "uninstalled: $instdir remains, holding: $(ls "$instdir" | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "uninstalled: the Start-menu folder remains"
reg_value "$run_once_key" "$cleanup_value" >/dev/null && fail "uninstalled: the RunOnce value remains"
reg_value "$run_key" Vorlix >/dev/null && fail "uninstalled: the Run value remains"
reg_key_exists "$uninstall_key" && fail "uninstalled: the Uninstall entry remains"
transfer_focus=$(reg_value "$settings_key" TransferFocus) || fail "uninstalled: the settings were removed"
[ "${transfer_focus:-}" = 0x0 ] || fail "uninstalled: TransferFocus is '${transfer_focus:-}', not the user's 0x0"
echo "package: silent uninstall checked"

# --- 4. The zip's folder runs where it is unpacked
unzipped_win=$(win_path "$unzipped")
wine "$unzipped/vorlix_run.exe" &
service_job=$!
expect_service_from "$unzipped_win"
# stop_zip_service LABEL: "/stop" from the zip's folder ends its service, which ends cleanly.
stop_zip_service() {
  local status
  wine "$unzipped/vorlix_run.exe" /stop
  status=$?
  [ $status -eq 0 ] || fail "$1: vorlix_run.exe /stop ended with status $status, not 0 (stopped)"
  expect_no_service "$1: after /stop"
  wait_for_job "$service_job" "$service_wait_s" "$1: the service after /stop"
  status=$?
  [ $status -eq 0 ] || fail "$1: the service ended with status $status"
}
stop_zip_service zip
wine "$unzipped/vorlix_run.exe" /stop
status=$?
[ $status -eq 17 ] || fail "zip: /stop with no service ended with status $status, not 17 (not running)"
echo "package: the zip checked (service from $unzipped_win, stopped with /stop)"

# --- 5. The companion, with the stand-ins in x86
cp "$stand_in_run" "$unzipped/x86/vorlix_run.exe"
cp "$stand_in_hook" "$unzipped/x86/vorlix_hook.dll"
wine "$unzipped/vorlix_run.exe" &
service_job=$!
expect_service_from "$unzipped_win"
service_of_64=$running_pid
expect_service_from "$unzipped_win\\x86"
companion_pid=$running_pid
if [ -n "$companion_pid" ]; then
  wine taskkill /f /pid "$(printf '%d' "$companion_pid")" >/dev/null 2>&1
  deadline=$((SECONDS + service_wait_s))
  while [ $SECONDS -lt $deadline ] && [ "$(recorded_pid "$unzipped_win\\x86\\vorlix_hook.dll")" != 0 ]; do
    sleep 0.5
  done
  [ "$(recorded_pid "$unzipped_win\\x86\\vorlix_hook.dll")" = 0 ] ||
    fail "companion: still recorded as running after it was killed"
  [ "$(recorded_pid "$unzipped_win\\vorlix_hook.dll")" = "$service_of_64" ] ||
    fail "companion: the 64-bit service did not go on serving after its companion was killed"
fi
stop_zip_service "companion killed"
# Started once more, then /stop ends both halves.
wine "$unzipped/vorlix_run.exe" &
service_job=$!
expect_service_from "$unzipped_win"
expect_service_from "$unzipped_win\\x86"
stop_zip_service "both halves"
[ "$(recorded_pid "$unzipped_win\\x86\\vorlix_hook.dll")" = 0 ] ||
  fail "both halves: the companion still runs after /stop"
echo "package: the companion checked (started by the service, killed without it, stopped with /stop)"

# --- 6. Scoop's removal or update of the zip's folder while a program holds its library: Scoop
# runs "vorlix_run.exe /release" (write-manifests) and then deletes the folder as a whole.
scoop_app=$work/scoop
unzip -q "$zip" -d "$scoop_app" || fail "cannot unpack $zip again"
scoop_dir=$(echo "$scoop_app"/Vorlix-*)
scoop_dir_win=$(win_path "$scoop_dir")
wine "$scoop_dir/vorlix_run.exe" &
service_job=$!
expect_service_from "$scoop_dir_win"
hold_library scoop "$scoop_dir_win\\vorlix_hook.dll"
wine "$scoop_dir/vorlix_run.exe" /release
status=$?
[ $status -eq 0 ] || fail "scoop: /release ended with status $status, not 0 (this folder's service stopped)"
expect_no_service "scoop: after /release"
wait_for_job "$service_job" "$service_wait_s" "scoop: the service after /release"
wine cmd /c rd /s /q "$scoop_dir_win" >/dev/null 2>&1
[ ! -e "$scoop_dir" ] || fail "scoop: the folder could not be deleted after /release; it holds $(cd "$scoop_dir" && find . -type f | tr '\n' ' ')"
moved_command=$(reg_value "$run_once_key" VorlixSetAside) ||
  fail "scoop: no RunOnce value 'VorlixSetAside' for the library moved out"
release_holders
run_log_on_command "${moved_command:-}"
moved_folder=$(unix_path "$(win_var TEMP)\\VorlixSetAside")
[ ! -e "$moved_folder" ] || fail "scoop: the RunOnce command left $moved_folder"
wine reg delete "$run_once_key" /v VorlixSetAside /f >/dev/null 2>&1
echo "package: Scoop's removal checked (this folder's service stopped, held library moved out, folder deleted)"

# --- 7. "/release" deletes or moves only plain files of its own folder: a folder of the user's
# under the library's name, a link to another installation's library, and an x86 folder that is
# a link into another installation are each left untouched, with their own exit status. (Wine
# follows a Unix symbolic link as Windows follows a symbolic link or junction.)
readonly exit_not_our_file=21
other=$work/release_other
unzip -q "$zip" -d "$other" || fail "cannot unpack $zip again"
other_dir=$(echo "$other"/Vorlix-*)
not_ours_dir_of_library() { rm -f "$1/vorlix_hook.dll"; mkdir "$1/vorlix_hook.dll"; printf 'my thesis\r\n' >"$1/vorlix_hook.dll/thesis.txt"; }
not_ours_link_to_library() { ln -sf "$other_dir/vorlix_hook.dll" "$1/vorlix_hook.dll"; }
not_ours_x86_link() { rm -rf "$1/x86"; ln -s "$other_dir/x86" "$1/x86"; }
moved_folder=$(unix_path "$(win_var TEMP)\\VorlixSetAside")
for case in dir_of_library link_to_library x86_link; do
  rm -rf "$work/release_case"
  unzip -q "$zip" -d "$work/release_case" || fail "cannot unpack $zip again"
  case_dir=$(echo "$work"/release_case/Vorlix-*)
  "not_ours_$case" "$case_dir"
  before=$(file_sums "$other")
  wine "$case_dir/vorlix_run.exe" /release
  status=$?
  [ $status -eq $exit_not_our_file ] ||
    fail "/release with $case: ended with status $status, not $exit_not_our_file (not a file of its own)"
  [ "$(file_sums "$other")" = "$before" ] ||
    fail "/release with $case: the other installation's files changed"
  [ ! -e "$moved_folder" ] || fail "/release with $case: moved $(ls -A "$moved_folder" | tr '\n' ' ')to $moved_folder"
  reg_value "$run_once_key" VorlixSetAside >/dev/null && fail "/release with $case: a log-on command was left"
  case $case in
    dir_of_library) [ "$(cat "$case_dir/vorlix_hook.dll/thesis.txt" 2>/dev/null)" = $'my thesis\r' ] ||
      fail "/release with $case: the user's thesis.txt is not where it was" ;;
    link_to_library) [ -L "$case_dir/vorlix_hook.dll" ] || fail "/release with $case: the link was removed" ;;
    x86_link) [ -L "$case_dir/x86" ] || fail "/release with $case: the link was removed" ;;
  esac
  rm -rf "$work/release_case"
done
echo "package: /release left folders and links of the libraries' names alone (status $exit_not_our_file)"

# --- 8. A folder whose name holds "!" (which the command interpreter expands with delayed
# expansion on): installed, updated over a held library, and the log-on command deletes the copy
# there, not in the folder the expansion would name. Then a folder whose x86 is a link into
# another installation and whose README.txt is a folder of the user's: the installer refuses it
# before writing anything, and the uninstaller leaves both alone.
bang_win="$profile_win\Apps!USERNAME!\Vorlix"
bang=$(unix_path "$bang_win")
decoy="$profile/Apps$user_name/Vorlix"
mkdir -p "$decoy"
printf 'not ours\r\n' >"$decoy/vorlix_hook.dll.1.old"
wine "$setup" /S "/D=$bang_win"
status=$?
[ $status -eq 0 ] || fail "/D=<a name with !>: the installer ended with status $status"
expect_service_from "$bang_win"
hold_library bang "$bang_win\\vorlix_hook.dll"
wine "$setup" /S "/D=$bang_win"
status=$?
[ $status -eq 0 ] || fail "/D=<a name with !>: the update ended with status $status"
bang_command=$(reg_value "$run_once_key" "$cleanup_value") || fail "/D=<a name with !>: no log-on command for the held library"
release_holders
run_log_on_command "${bang_command:-}"
[ -z "$(cd "$bang" && ls vorlix_hook.dll.*.old 2>/dev/null)" ] || fail "/D=<a name with !>: the log-on command left the copy"
[ "$(cat "$decoy/vorlix_hook.dll.1.old" 2>/dev/null)" = $'not ours\r' ] ||
  fail "/D=<a name with !>: the log-on command deleted $decoy/vorlix_hook.dll.1.old"
wine "$bang/uninstall.exe" /S
deadline=$((SECONDS + uninstall_wait_s))
while [ $SECONDS -lt $deadline ] && { [ -d "$bang" ] || reg_key_exists "$uninstall_key"; }; do sleep 0.5; done
[ ! -e "$bang" ] || fail "/D=<a name with !>: the uninstaller left $bang"
rm -rf "$profile/Apps!USERNAME!" "$profile/Apps$user_name"
echo "package: a folder named with ! installed, updated, cleaned at log-on and removed"

wine "$setup" /S
status=$?
[ $status -eq 0 ] || fail "reinstalled: the installer ended with status $status"
expect_service_from "$instdir_win"
wine "$instdir/vorlix_run.exe" /stop >/dev/null 2>&1
rm -rf "$instdir/x86" "$instdir/README.txt"
ln -s "$other_dir/x86" "$instdir/x86"
mkdir "$instdir/README.txt"
printf 'my thesis\r\n' >"$instdir/README.txt/thesis.txt"
ours_before=$(file_sums "$instdir")
others_before=$(file_sums "$other")
wine "$setup" /S
status=$?
[ $status -eq $exit_not_plain_files ] ||
  fail "x86 a link, README.txt a folder: the installer ended with status $status, not $exit_not_plain_files"
[ "$(file_sums "$instdir")" = "$ours_before" ] ||
  fail "x86 a link, README.txt a folder: the refused installer changed files in $instdir"
# The uninstaller run in place (_?=), so that its exit status is its own.
wine "$instdir/uninstall.exe" /S "_?=$instdir_win"
status=$?
[ $status -eq $exit_not_plain_files ] ||
  fail "x86 a link, README.txt a folder: the uninstaller ended with status $status, not $exit_not_plain_files"
[ "$(file_sums "$other")" = "$others_before" ] ||
  fail "x86 a link: the uninstaller changed the other installation's files"
[ -L "$instdir/x86" ] && [ "$(cat "$instdir/README.txt/thesis.txt" 2>/dev/null)" = $'my thesis\r' ] ||
  fail "x86 a link, README.txt a folder: the uninstaller removed the link or the user's thesis.txt"
left=$(cd "$instdir" && ls -A | sort | tr '\n' ' ')
[ "$left" = "README.txt uninstall.exe x86 " ] || fail "x86 a link, README.txt a folder: the uninstaller left $left"
reg_key_exists "$uninstall_key" && fail "x86 a link, README.txt a folder: the uninstaller left the Uninstall entry"
rm -rf "$instdir"
echo "package: a folder with a link and a user's folder under shipped names refused (status $exit_not_plain_files) and left alone by the uninstaller"

# --- The zip's service after a reinstallation, in one prefix: install; stop the service by its
# quit event; start it as the log-on does, by the Run value's command line; install over the
# running service; uninstall; install again. The zip's service must still see the installed one
# (13), and must run once that one is stopped and uninstalled.
# zip_service_outcome: the zip's service, started; `outcome` is its exit status when it ends within
# service_wait_s, else "runs" (service_job is then the running service).
zip_service_outcome() {
  wine "$unzipped/vorlix_run.exe" &
  service_job=$!
  local deadline=$((SECONDS + service_wait_s)) pid
  outcome=runs
  while [ $SECONDS -lt $deadline ] && kill -0 "$service_job" 2>/dev/null; do
    pid=$(recorded_pid "$unzipped_win\\vorlix_hook.dll")
    [ -n "$pid" ] && [ "$pid" != 0 ] && return 0
    sleep 0.5
  done
  kill -0 "$service_job" 2>/dev/null && return 0
  wait "$service_job"
  outcome=$?
}
wine "$setup" /S
status=$?
[ $status -eq 0 ] || fail "reinstallation sequence: the first installer ended with status $status"
expect_service_from "$instdir_win"
wine "$instdir/vorlix_run.exe" /stop >/dev/null 2>&1
expect_no_service "reinstallation sequence: after /stop"
log_on_start=$(reg_value "$run_key" Vorlix) || fail "reinstallation sequence: no Run value"
printf 'start "" %s\r\n' "${log_on_start:-}" >"$work/log-on-start.cmd"
wine cmd /d /c "$(win_path "$work/log-on-start.cmd")" >/dev/null 2>&1
expect_service_from "$instdir_win"
started_at_log_on=$running_pid
wine "$setup" /S
status=$?
[ $status -eq 0 ] || fail "reinstallation sequence: the installer over the running service ended with status $status"
expect_service_from "$instdir_win" "$started_at_log_on"
wine "$instdir/uninstall.exe" /S
deadline=$((SECONDS + uninstall_wait_s))
while [ $SECONDS -lt $deadline ] && [ -d "$instdir" ]; do sleep 0.5; done
expect_no_service "reinstallation sequence: after the uninstallation"
wine "$setup" /S
status=$?
[ $status -eq 0 ] || fail "reinstallation sequence: the last installer ended with status $status"
expect_service_from "$instdir_win"
zip_service_outcome
[ "$outcome" = 13 ] ||
  fail "reinstallation sequence: the zip's service beside the installed one: '$outcome', not 13 (another runs)"
if [ "$outcome" = runs ]; then
  wine "$unzipped/vorlix_run.exe" /stop >/dev/null 2>&1
  wait_for_job "$service_job" "$service_wait_s" "reinstallation sequence: the zip's service after /stop"
fi
wine "$instdir/vorlix_run.exe" /stop >/dev/null 2>&1
wine "$instdir/uninstall.exe" /S
deadline=$((SECONDS + uninstall_wait_s))
while [ $SECONDS -lt $deadline ] && [ -d "$instdir" ]; do sleep 0.5; done
expect_no_service "reinstallation sequence: after the last uninstallation"
zip_service_outcome
if [ "$outcome" = runs ]; then
  expect_service_from "$unzipped_win"
  stop_zip_service "reinstallation sequence"
else
  fail "reinstallation sequence: the zip's service alone ended with '$outcome' instead of running"
fi
echo "package: the zip's service after install, stop, log-on start, update, removal and install: 13, then runs"

if [ $failures -ne 0 ]; then
  echo "package: $failures failure(s)"
  exit 1
fi
echo "package: installer, reinstallation, uninstaller and zip all as expected"
