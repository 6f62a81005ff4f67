# Walks the process tree through /proc (the chroots have no ps). Sourced by test_cleanup.sh and
# the emulated tiers' tier_common.sh.

children_of() {  # children_of PID: the processes PID started that still run
  local dir stat parent
  for dir in /proc/[0-9]*; do
    { read -r stat <"$dir/stat"; } 2>/dev/null || continue
    read -r _ parent _ <<<"${stat##*) }"
    [ "$parent" = "$1" ] && echo "${dir#/proc/}"
  done
}

descendants() {  # descendants PID: every process below PID, the deepest first
  local child
  for child in $(children_of "$1"); do
    descendants "$child"
    echo "$child"
  done
}
