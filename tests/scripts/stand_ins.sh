# shellcheck shell=bash
# Sourced by the tests of scripts/: stand-ins for the programs that change or
# read the machine's package state (apt-get, sudo, dpkg-query, dpkg) and for
# id, first on PATH, so that no test touches the real ones. Each records its
# arguments, one call a line, in $calls. Settings, each a file in $state:
#   installed   the packages dpkg-query reports as installed, one a line
#   foreign     the foreign architectures dpkg reports
#   uid         what id -u prints (0 unless set)
# Expects $work, a fresh folder.
: "${work:?}"
stand_ins=$work/bin state=$work/state calls=$work/calls
mkdir -p "$stand_ins" "$state"
: > "$calls"; : > "$state/installed"; : > "$state/foreign"; echo 0 > "$state/uid"

stand_in() {
  local name=$1 body=$2
  printf '#!/usr/bin/env bash\necho "%s $*" >> "%s"\n%s\n' "$name" "$calls" "$body" > "$stand_ins/$name"
  chmod +x "$stand_ins/$name"
}
stand_in apt-get 'exit 0'
stand_in sudo 'exec "$@"'
stand_in dpkg-query "grep -qx -- \"\${@: -1}\" \"$state/installed\" && echo 'install ok installed'"
stand_in dpkg "[ \"\$1\" = --print-foreign-architectures ] && cat \"$state/foreign\"; exit 0"
stand_in id "[ \"\$1\" = -u ] && cat \"$state/uid\" || exec /usr/bin/id \"\$@\""
export PATH="$stand_ins:$PATH"

export failures=0
# expect DESCRIPTION COMMAND...: counts a failure when COMMAND fails.
expect() {
  local description=$1; shift
  if "$@"; then echo "ok: $description"; else echo "FAILED: $description"; failures=$((failures + 1)); fi
}
