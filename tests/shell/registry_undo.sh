# registry_undo.sh: puts back the registry keys and values of the Wine prefix that a test script
# changes, so that a later test in the same prefix meets them as they were. Sourced, after
# test_cleanup.sh (the saved copies go into the run's `work` folder).
#   undo_key KEY         call before KEY or anything below it changes: at the end KEY holds again
#                        what it holds now; a KEY that does not exist now is deleted, with every
#                        part of its path that did not exist either
#   undo_value KEY NAME  call before the value changes: at the end it has its present type and
#                        data again, or is deleted when it does not exist now
#   registry_undo        puts everything back, the latest change first; run it once the programs
#                        that write there have ended (test scripts give it to at_exit)
# Names of keys and values hold no blanks here, which keeps reg's listing easy to read.

registry_undo_steps=()
readonly registry_undo_separator=$'\x1f'

reg_key_exists() { wine reg query "$1" >/dev/null 2>&1; }

# reg_file_path FILE: the Windows path of a host file, through drive Z:, for reg's file arguments
reg_file_path() { printf 'Z:%s' "${1//\//\\}"; }

undo_key() {
  local key=$1 saved="" top parent
  if reg_key_exists "$key"; then
    saved=$work/registry-undo-${#registry_undo_steps[@]}.reg
    wine reg export "$key" "$(reg_file_path "$saved")" /y >/dev/null 2>&1 ||
      { echo "registry_undo: cannot save $key"; return 1; }
    top=$key
  else
    top=$key
    while parent=${top%\\*}; [ "$parent" != "$top" ] && ! reg_key_exists "$parent"; do top=$parent; done
  fi
  registry_undo_steps+=("key$registry_undo_separator$top$registry_undo_separator$saved")
}

undo_value() {
  local key=$1 name=$2 line type="" data=""
  line=$(wine reg query "$key" /v "$name" 2>/dev/null | tr -d '\r' | awk -v n="$name" '$1 == n && $2 ~ /^REG_/')
  if [ -n "$line" ]; then
    type=$(awk '{ print $2 }' <<<"$line")
    # reg lists "    NAME    TYPE    DATA"
    data=$(sed -E 's/^    [^ ]+    REG_[A-Z_]+( {4}|$)//' <<<"$line")
  fi
  registry_undo_steps+=("value$registry_undo_separator$key$registry_undo_separator$name$registry_undo_separator$type$registry_undo_separator$data")
}

registry_undo() {
  local i kind key third type data
  for ((i = ${#registry_undo_steps[@]} - 1; i >= 0; i--)); do
    IFS=$registry_undo_separator read -r kind key third type data <<<"${registry_undo_steps[i]}"
    if [ "$kind" = key ]; then
      wine reg delete "$key" /f >/dev/null 2>&1
      if [ -n "$third" ]; then
        wine reg import "$(reg_file_path "$third")" >/dev/null 2>&1 || echo "registry_undo: cannot put back $key"
      fi
    elif [ -n "$type" ]; then
      wine reg add "$key" /v "$third" /t "$type" /d "$data" /f >/dev/null 2>&1 ||
        echo "registry_undo: cannot put back $key\\$third"
    else
      wine reg delete "$key" /v "$third" /f >/dev/null 2>&1
    fi
  done
  registry_undo_steps=()
}
