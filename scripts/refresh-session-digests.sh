#!/usr/bin/env bash
# Rewrites tests/data/session-digests.sha256, the digests that the end-to-end
# test zentob_session_digests_e2e_test compares every session of the session
# table with (tests/data/sessions.txt, and every choice with every operand).
# The one way to change them: run it only for a change that means to alter the
# program's bytes, or that adds or changes a session, and say so in the commit
# that carries the new digests. The digests are those of the native release
# build; the sessions are run by the test harness (zentob_write_session_digests
# of the test build), as the test runs them.
#
# usage: scripts/refresh-session-digests.sh
#
# Each session's input, standard output, and standard error followed by the
# exit code on a line of its own, as the sweep in HACKING.md records them;
# `sha256sum -c tests/data/session-digests.sha256` in a directory holding such
# files checks them with the system's tool.
set -euo pipefail

cd "$(dirname "$0")/.."
[ $# -eq 0 ] || { echo "usage: ${0##*/} (the digests are always those of build/release/zentob)" >&2; exit 2; }
# The release build as it stands now, whatever was built before.
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
executable=$PWD/build/release/zentob
cmake --preset test >/dev/null
cmake --build --preset test --target zentob_write_session_digests >/dev/null
digests=$(mktemp)
trap 'rm -f "$digests"' EXIT
env -u ZENTOB_LAUNCHER ZENTOB_EXECUTABLE="$executable" build/test/tests/harness/zentob_write_session_digests >"$digests"
cat "$digests" >tests/data/session-digests.sha256
echo "${0##*/}: $(wc -l <tests/data/session-digests.sha256) digests in tests/data/session-digests.sha256"
