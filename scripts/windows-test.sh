#!/usr/bin/env bash
# Runs build/windows/zentob.exe (make windows) under Wine and checks that it
# behaves byte for byte like the native Linux build:
#
#   1. the sessions of scripts/platform-sessions.txt, every choice 1 to 3 with
#      every operand -9 to 99 and the whole sweep: standard output, standard
#      error and exit code;
#   2. the host's end-to-end tests (ctest label e2e) against zentob.exe, but
#      those that need a POSIX terminal or a POSIX facility (listed below, with
#      the reason);
#   3. one session on a real Wine console inside tmux, read from the rendered
#      screen: the menu, a table, the cursor after "What integer? ", Ctrl-C.
#
# Wine runs in its own prefix, build/windows/wineprefix, with one wineserver
# for the whole run. /usr/lib/wine/wine64 is called directly: the wine script
# runs under a shell that drops variables whose name holds a backslash.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/platform-check.sh
. scripts/platform-check.sh

# End-to-end tests that cannot run against a Windows program, and why.
skipped=(
  "OddMessageFiles.FifoWithNothingBehindItDoesNotHangTheReport|opening a Unix FIFO blocks inside Wine itself; a FIFO has no Windows counterpart"
)

say "packages"
scripts/install-deps.sh windows test
exe=$root/build/windows/zentob.exe
[ -f "$exe" ] || fail "no $exe: run make windows first"
file "$exe"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || fail "no $wine"

export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
# A server left over by an interrupted run of this prefix is replaced.
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true; tmux -L zentob-wine kill-server 2>/dev/null || true' EXIT
say "Wine prefix ($WINEPREFIX)"
"$wine" wineboot --init > /dev/null 2>&1
wine_command=(env "WINEPREFIX=$WINEPREFIX" WINEDEBUG=-all "HOME=${HOME:-/tmp}" "$wine")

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

say "sessions under Wine"
check_sessions "$root/build/windows/sessions" "${wine_command[@]}" "$exe"

say "host end-to-end tests against zentob.exe"
check_e2e_tests "ZENTOB_EXECUTABLE=$exe" "ZENTOB_LAUNCHER=$wine" "ZENTOB_LAUNCHER_ENVIRONMENT=WINEPREFIX WINEDEBUG HOME"

say "Wine console in tmux"
started=$SECONDS
if scripts/windows-console-smoke.sh "$exe" "${wine_command[@]}"; then
  summary+="; console: passed ($((SECONDS - started)) s)"
else
  summary+="; console: FAILED"; problems=1
fi

say "summary"
if [ $problems -eq 0 ]; then echo "windows: PASS ($summary)"; else echo "windows: FAIL ($summary)"; fi
exit $problems
