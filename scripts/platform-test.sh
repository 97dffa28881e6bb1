#!/usr/bin/env bash
# make cross-test, windows-test and wasm-test: the platform check of each
# named row of the manifest (cmake/platform-check.cmake says what it runs),
# several at once, each with an equal share of the processors and its log in
# BUILD_DIR/platform-check.log, shown whole when it ends; then one verdict line
# per platform. The exit code is 0 when every one passed.
#
#   scripts/platform-test.sh NAME...        (scripts/platforms.sh names lists them)
#   PLATFORM_PARALLEL=N checks N at once (default: a quarter of the processors)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: $0 PLATFORM... ($(scripts/platforms.sh names | paste -sd' '))" >&2; exit 2; }
cpus=$(nproc)
parallel=${PLATFORM_PARALLEL:-$(( cpus / 4 > 0 ? cpus / 4 : 1 ))}
[ "$parallel" -gt $# ] && parallel=$#
share=$(( cpus / parallel > 0 ? cpus / parallel : 1 ))
declare -A log_of
for name in "$@"; do log_of[$name]=$(scripts/platforms.sh field "$name" BUILD_DIR)/platform-check.log; done

# Wine's services start once, here, with their streams on /dev/null: started by
# the first session instead, they would inherit its standard error and hold the
# pipe open after the session ends.
if [ -n "$(comm -12 <(printf '%s\n' "$@" | sort) <(scripts/platforms.sh names windows | sort))" ]; then
  export WINEPREFIX=$PWD/build/windows/wineprefix WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  wineserver -k 2>/dev/null || true
  wineserver -p
  trap 'wineserver -k 2>/dev/null || true' EXIT
  /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
fi

show_one() {
  local done_pid name
  wait -n -p done_pid || true
  for name in "${!pid_of[@]}"; do
    [ "${pid_of[$name]}" = "$done_pid" ] || continue
    cat "${log_of[$name]}"
    unset "pid_of[$name]"
  done
}
declare -A pid_of=()
echo "checking $*: $parallel at a time, $share processors each"
for name in "$@"; do
  while [ ${#pid_of[@]} -ge "$parallel" ]; do show_one; done
  mkdir -p "$(dirname "${log_of[$name]}")"
  cmake -DZENTOB_PLATFORM="$name" -DJOBS="$share" -P cmake/platform-check.cmake >"${log_of[$name]}" 2>&1 &
  pid_of[$name]=$!
  echo "$name: started (log ${log_of[$name]})"
done
while [ ${#pid_of[@]} -gt 0 ]; do show_one; done

echo "== summary"
overall=0
for name in "$@"; do
  verdict=$(cat "$(dirname "${log_of[$name]}")/platform-check.verdict" 2>/dev/null || echo "FAIL (stopped early)")
  echo "$name: $verdict"
  [[ $verdict == PASS* ]] || overall=1
done
exit $overall
