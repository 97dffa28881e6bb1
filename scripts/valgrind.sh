#!/usr/bin/env bash
# Every session of the session table under valgrind's memcheck: the session
# test (zentob_session_digests_e2e_test) of the test build, run by ctest with
# valgrind as the launcher, as any platform runs it with its own. Each session
# must give its kept digests (standard output, standard error, exit code), and
# memcheck must report nothing: no memory error, no definite or indirect leak.
# The program ends with _exit, so the memory it still holds then is "still
# reachable" and expected.
set -euo pipefail

cd "$(dirname "$0")/.."
build=build/valgrind
logs=$build/memcheck

# memcheck sees the heap only of a dynamically linked program (its malloc is
# replaced through the dynamic loader), so this build is not linked statically.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTOB_SANITIZE=OFF -DZENTOB_BUILD_TESTS=OFF \
  -DZENTOB_STATIC_EXECUTABLE=OFF >/dev/null
cmake --build "$build" --target zentob
if ! readelf -l "$build/zentob" | grep -q INTERP; then
  echo "valgrind.sh: $build/zentob is linked statically; memcheck could not see its heap" >&2
  exit 1
fi
cmake --preset test >/dev/null
cmake --build --preset test --target zentob_session_digests_e2e_test

rm -rf "$logs"
mkdir -p "$logs"
# A report changes the exit code, which the digest of standard error holds; the
# report itself goes to a log of its own, one per process.
# Debian's valgrind is a shell script around valgrind.bin, and the shell drops
# the message file's variable, whose name holds a backslash: the program itself
# is the launcher where there is one.
launcher=$(command -v valgrind)
[ ! -x "$launcher.bin" ] || launcher=$launcher.bin
status=0
ZENTOB_EXECUTABLE=$PWD/$build/zentob ZENTOB_LAUNCHER=$launcher ZENTOB_PLATFORM=valgrind \
  ZENTOB_LAUNCHER_ENVIRONMENT=VALGRIND_OPTS \
  VALGRIND_OPTS="--quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
--show-leak-kinds=definite,indirect --track-origins=yes --log-file=$PWD/$logs/%p.log" \
  ctest --preset test -L e2e -R '^Sessions/SessionDigest|^SessionTable\.' || status=1
for log in "$logs"/*.log; do
  [ -s "$log" ] || continue
  echo "valgrind.sh: memcheck reported ($log):" >&2
  cat "$log" >&2
  status=1
done
[ "$status" -ne 0 ] || echo "valgrind.sh: every session gave its digests; memcheck reported nothing ($(find "$logs" -name '*.log' | wc -l) processes)"
exit "$status"
