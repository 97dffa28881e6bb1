#!/usr/bin/env bash
# Runs an executable on two sessions of tests/data/session-digests.sha256, the
# sweep of every choice and a table in records of 60 columns, and compares each
# input, standard output and standard error with its exit code to the stored
# digests, as scripts/refresh-session-digests.sh records them. Where no test
# build can run the whole session table (a package's build, an installed
# package, an empty root), these two stand for it:
#
#   scripts/check-session-digests.sh EXECUTABLE [RUNNER...]
#
# RUNNER (/usr/sbin/chroot ROOT, qemu-ARCH -L ROOT, ...; a path, the environment
# being empty) is put before the executable,
# whose path is then the runner's. The message-file variable names a file that
# does not exist, as in the tests.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
executable=${1:?usage: check-session-digests.sh EXECUTABLE [RUNNER...]}
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # name arguments...
  local name=$1 rc; shift
  set +e
  env -i '\vexlon.err=/nonexistent/zentob-tests/vexlon.err' "$@" "$executable" "${arguments[@]}" \
    < "$work/$name.in" > "$work/$name.out" 2> "$work/$name.err"
  rc=$?
  set -e
  echo "$rc" >> "$work/$name.err"
}
runner=("$@")
"$source_dir/scripts/every-choice-session.sh" > "$work/sweep.in"
arguments=(); run sweep "${runner[@]}"
printf '3\r\n2\r\n0\r\n' > "$work/r60.in"
arguments=(/R60); run r60 "${runner[@]}"
(cd "$work" && grep -E '  (sweep|r60)\.(in|out|err)$' "$source_dir/tests/data/session-digests.sha256" |
  sha256sum --quiet --strict -c) \
  || { echo "check-session-digests: $executable differs from tests/data/session-digests.sha256" >&2; exit 1; }
echo "check-session-digests: $executable gives the stored sweep and sessions"
