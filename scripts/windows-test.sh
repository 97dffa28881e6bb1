#!/usr/bin/env bash
# Builds zentob.exe for 64-bit Windows (build/windows) and for 32-bit Windows
# (build/windows-i686) with MinGW-w64, each with its unit tests, runs them
# under Wine and checks that each behaves byte for byte like the native Linux
# build:
#
#   1. the sessions of scripts/platform-sessions.txt, every choice 1 to 3 with
#      every operand -9 to 99 and the whole sweep: standard output, standard
#      error and exit code;
#   2. the host's end-to-end tests (ctest label e2e) against zentob.exe, but
#      those that need a POSIX terminal or a POSIX facility (listed below, with
#      the reason);
#   3. the unit tests of the Windows build under Wine, among them the Win32
#      layer's own and the sessions that a launcher inside Wine starts through
#      CreateProcessW; the tests that need MPFR and GMP (label mpfr, Debian has
#      neither for MinGW) or POSIX calls (label posix) are not built there, and
#      the run names them;
#   4. one session on a real Wine console inside tmux, read from the rendered
#      screen: the menu, a table, the cursor after "What integer? ", Ctrl-C.
#
# usage: scripts/windows-test.sh [x86_64|i686]...     (default: both)
#
# The i686 executable runs on wine32, an i386 package: scripts/install-deps.sh
# adds the i386 architecture to dpkg to install it, and says so.
#
# Wine runs in its own prefix, build/windows/wineprefix (a 64-bit prefix, which
# runs 32-bit programs as well), with one wineserver for the whole run.
# Wine's loaders (/usr/lib/wine/wine64, /usr/lib/wine/wine for 32 bits) are
# called directly: the wine script runs under a shell that drops variables
# whose name holds a backslash.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/platform-check.sh
. scripts/platform-check.sh

# shellcheck source=scripts/architectures.sh
. scripts/architectures.sh
declare -A build_dir loader
for arch in "${windows_arches[@]}"; do
  build_dir[$arch]=$root/${windows_folder[$arch]}
  loader[$arch]=${windows_loader[$arch]}
done
arches=("$@")
[ ${#arches[@]} -eq 0 ] && arches=("${windows_arches[@]}")
for arch in "${arches[@]}"; do
  [ -n "${build_dir[$arch]:-}" ] || fail "unknown Windows architecture '$arch' (x86_64 or i686)"
done

# End-to-end tests that cannot run against a Windows program, and why.
skipped=(
  "OddMessageFiles.FifoWithNothingBehindItDoesNotHangTheReport|opening a Unix FIFO blocks inside Wine itself; a FIFO has no Windows counterpart"
)

say "packages"
scripts/install-deps.sh windows test
for arch in "${arches[@]}"; do
  [ -x "${loader[$arch]}" ] || fail "no ${loader[$arch]} (packages wine64 and wine32:i386), which runs the $arch executable"
done
wine=/usr/lib/wine/wine64

# Release builds with the unit tests; the tests' assertions stay off, so that
# zentob.exe is the very executable that make windows builds (and GCC 12's
# MinGW compiler at -O3 sees out-of-range paths behind a failed assert()).
for arch in "${arches[@]}"; do
  say "$arch: Windows build (${build_dir[$arch]})"
  cmake -S . -B "${build_dir[$arch]}" -G Ninja --toolchain "cmake/toolchains/$arch-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZENTOB_BUILD_TESTS=ON -DZENTOB_ASSERTIONS=OFF >/dev/null
  cmake --build "${build_dir[$arch]}"
  file "${build_dir[$arch]}/zentob.exe"
done

export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
# A server left over by an interrupted run of this prefix is replaced.
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true; tmux -L zentob-wine kill-server 2>/dev/null || true' EXIT
say "Wine prefix ($WINEPREFIX)"
# Wine's own services start here, with their output away from ctest's pipes.
"$wine" wineboot --init > /dev/null 2>&1 < /dev/null

build_host
run_native_sessions

# Wine itself now and then fails a process: its loader fails an assertion as
# the process ends ("Inconsistency detected by ld.so: dl-fini.c", exit code
# 127), or the process ends with exit code 1 before zentob.exe has written a
# byte (seen about once in a few thousand processes, more often under load).
# A session or test that differs is therefore run again, up to three times in
# all, and the summary names every session that needed it; a fault of
# zentob.exe fails every time, since its output does not depend on timing.
session_attempts=3
e2e_attempts=3

# The host's test programs whose tests carry label $1, and how many tests they hold.
left_out() {
  local commands
  commands=$(ctest --test-dir "$host" -N -V -L "$1" | sed -n 's/^.*Test command: \([^ ]*\).*/\1/p')
  echo "$(echo "$commands" | sed 's|.*/||' | sort -u | paste -sd' ' -) ($(echo "$commands" | grep -c .) tests)"
}

declare -A verdict
overall=0
for arch in "${arches[@]}"; do
  dir=${build_dir[$arch]}
  exe=$dir/zentob.exe
  wine_command=(env "WINEPREFIX=$WINEPREFIX" WINEDEBUG=-all "HOME=${HOME:-/tmp}" "${loader[$arch]}")

  say "$arch: sessions under Wine"
  check_sessions "$dir/sessions" "${wine_command[@]}" "$exe"

  say "$arch: host end-to-end tests against zentob.exe"
  check_e2e_tests "ZENTOB_EXECUTABLE=$exe" "ZENTOB_LAUNCHER=${loader[$arch]}" \
    "ZENTOB_LAUNCHER_ENVIRONMENT=WINEPREFIX WINEDEBUG HOME"

  say "$arch: unit tests under Wine"
  echo "not built for Windows, needing MPFR and GMP (label mpfr): $(left_out mpfr)"
  echo "not built for Windows, needing POSIX calls (label posix): $(left_out posix)"
  started=$SECONDS
  if ctest --test-dir "$dir" -E install_smoke_test -j "$(nproc)" --timeout 900 --output-on-failure --no-tests=error \
    --repeat "until-pass:$e2e_attempts"; then
    summary+="; unit tests: passed ($((SECONDS - started)) s)"
  else
    summary+="; unit tests: FAILED"; problems=1
  fi

  say "$arch: Wine console in tmux"
  started=$SECONDS
  if scripts/windows-console-smoke.sh "$exe" "${wine_command[@]}"; then
    summary+="; console: passed ($((SECONDS - started)) s)"
  else
    summary+="; console: FAILED"; problems=1
  fi

  if [ $problems -eq 0 ]; then verdict[$arch]="PASS ($summary)"; else verdict[$arch]="FAIL ($summary)"; overall=1; fi
done

say "summary"
for arch in "${arches[@]}"; do echo "windows $arch: ${verdict[$arch]}"; done
exit $overall
