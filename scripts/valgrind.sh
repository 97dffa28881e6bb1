#!/usr/bin/env bash
# Runs zentob under valgrind's memcheck: one session with every menu choice 1 to 3
# and every operand from -9 to 99, then 0; and a shorter one with a record length
# of 60, whose rows are split over two records. Fails on any memory error and
# on definite or indirect leaks. The program ends with _exit, so the memory it
# still holds then is "still reachable" and expected. Each session must also end
# normally and show exactly what the same build shows without valgrind.
set -euo pipefail

cd "$(dirname "$0")/.."
build=build/valgrind
work="$build/sessions"

./scripts/install-deps.sh valgrind

# memcheck sees the heap only of a dynamically linked program (its malloc is
# replaced through the dynamic loader), so this build is not linked statically.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTOB_SANITIZE=OFF -DZENTOB_BUILD_TESTS=OFF \
  -DZENTOB_STATIC_EXECUTABLE=OFF
cmake --build "$build" --target zentob
if ! readelf -l "$build/zentob" | grep -q INTERP; then
  echo "valgrind.sh: $build/zentob is linked statically; memcheck could not see its heap" >&2
  exit 1
fi
mkdir -p "$work"

every_operand="$work/every-operand.in"
./scripts/every-choice-session.sh >"$every_operand"

short_records="$work/short-records.in"
printf '1\r\n1\r\n2\r\n-3\r\n3\r\n2\r\n3\r\n-4\r\n0\r\n' >"$short_records"

# Reports never depend on this machine's message file.
message_file=/nonexistent/zentob-valgrind/vexlon.err
status=0

run_session() {
  local name="$1" input="$2"
  shift 2
  local native="$work/$name.native" checked="$work/$name.valgrind"
  env "\\vexlon.err=$message_file" "$build/zentob" "$@" <"$input" >"$native.out" 2>"$native.err" || {
    echo "valgrind.sh: $name: the session itself did not end normally (exit $?)" >&2
    return 1
  }
  local code=0
  env "\\vexlon.err=$message_file" valgrind --quiet --error-exitcode=1 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect --track-origins=yes \
    --log-file="$checked.log" "$build/zentob" "$@" <"$input" >"$checked.out" 2>"$checked.err" || code=$?
  if [ "$code" -ne 0 ]; then
    echo "valgrind.sh: $name: exit code $code under valgrind; its report:" >&2
    cat "$checked.log" >&2
    return 1
  fi
  if ! cmp -s "$native.out" "$checked.out" || ! cmp -s "$native.err" "$checked.err"; then
    echo "valgrind.sh: $name: the output under valgrind differs from the native run" >&2
    return 1
  fi
  if [ -s "$checked.log" ]; then
    echo "valgrind.sh: $name: valgrind reported:" >&2
    cat "$checked.log" >&2
    return 1
  fi
  echo "== $name: no memory errors, no definite or indirect leaks ($(wc -c <"$checked.out") bytes of output)"
}

run_session every-operand "$every_operand" || status=1
run_session short-records "$short_records" /R60 || status=1
exit "$status"
