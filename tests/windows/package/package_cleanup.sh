# package_cleanup.sh: what the package tests leave in the prefix beyond what their steps check,
# put back at the end however the test ends. Sourced after test_cleanup.sh and registry_undo.sh,
# with `folder_processes` naming tests/e2e's folder_processes.exe and `work` the run's folder.
#   package_undo_start FOLDER...  call before anything is installed: the keys the installers
#                                 write come back as they are now, and each FOLDER (Unix paths:
#                                 the installation folder's parent, the Start-menu folder, ...)
#                                 that does not exist now is removed; so are the copies of
#                                 itself that an uninstaller leaves in the temporary folder
#   end_processes_from FOLDER     ends whatever runs from that folder (a Windows path)
# Each runs as an exit action, in this order: the test's own steps of cleaning up (registered
# after package_undo_start) first, then the uninstallers' copies, once they have ended, then the
# folders, then the registry.

readonly installer_keys=('HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
  'HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce'
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  'HKCU\Software\Ostrel\Vorlix')
readonly uninstaller_end_wait_s=60

package_temp_win="" package_temp=""

package_undo_start() {
  local key folder
  for key in "${installer_keys[@]}"; do undo_key "$key" || exit 1; done
  at_exit registry_undo
  for folder in "$@"; do
    [ -e "$folder" ] || at_exit rm -rf "$folder"
  done
  package_temp_win=$(wine cmd /c echo "%TEMP%" 2>/dev/null | tr -d '\r')
  package_temp=$(winepath -u "$package_temp_win" 2>/dev/null | tr -d '\r')
  [ -d "$package_temp" ] || { echo "package: no temporary folder in the prefix"; exit 1; }
  touch "$work/started"
  at_exit remove_uninstaller_copies
}

end_processes_from() { wine "$folder_processes" end "$1" 2>/dev/null | tr -d '\r'; }

# An NSIS uninstaller copies itself to %TEMP%\~nsuN.tmp\Un.exe, runs from there and leaves the
# copy to the next restart, which never comes in a test prefix. The copies this run wrote are
# removed once they have ended.
remove_uninstaller_copies() {
  local copy
  for copy in "$package_temp"/~nsu*.tmp; do
    [ -d "$copy" ] && [ -n "$(find "$copy" -newer "$work/started" -print -quit)" ] || continue
    wine "$folder_processes" wait "$package_temp_win\\${copy##*/}" $uninstaller_end_wait_s 2>/dev/null | tr -d '\r'
    rm -rf "$copy"
  done
}
