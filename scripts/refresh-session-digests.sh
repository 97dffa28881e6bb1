#!/usr/bin/env bash
# Rewrites tests/data/session-digests.sha256, the digests that the end-to-end
# test zentob_session_digests_e2e_test compares whole sessions with: the sweep
# (scripts/every-choice-session.sh) and a table in records of 60 columns. Run it
# only for a change that means to alter the program's bytes, and say so in the
# commit that carries the new digests.
#
# usage: scripts/refresh-session-digests.sh [EXECUTABLE]   (default build/release/zentob; make first)
#
# Each session's input, standard output, and standard error followed by the
# exit code on a line of its own, as the sweep in HACKING.md records them;
# `sha256sum -c tests/data/session-digests.sha256` in a directory holding such
# files checks them with the system's tool.
set -euo pipefail

cd "$(dirname "$0")/.."
executable=${1:-build/release/zentob}
[ -x "$executable" ] || { echo "${0##*/}: no $executable (make first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A message file that does not exist, as in the test: the reports of the sweep
# never depend on what a machine holds.
run() {  # name arguments...: runs the session whose input is $work/name.in
    local name=$1 rc; shift
    set +e
    env '\vexlon.err=/nonexistent/zentob-tests/vexlon.err' "$executable" "$@" \
        < "$work/$name.in" > "$work/$name.out" 2> "$work/$name.err"
    rc=$?
    set -e
    echo "$rc" >> "$work/$name.err"
}

scripts/every-choice-session.sh > "$work/sweep.in"
run sweep
printf '3\r\n2\r\n0\r\n' > "$work/r60.in"
run r60 /R60

(cd "$work" && sha256sum sweep.in sweep.out sweep.err r60.in r60.out r60.err) > tests/data/session-digests.sha256
cat tests/data/session-digests.sha256
