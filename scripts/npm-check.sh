#!/usr/bin/env bash
# The npm package (scripts/npm-package.sh) as a user gets it: installed with
# npm install -g into a fresh prefix, its zentob run from the prefix's bin
# folder on every session of scripts/platform-sessions.txt and the sweep
# against the native build, the end-to-end tests (terminals included) against
# it, and what a person meets beyond those bytes (packaging/npm/check/): its
# own message file when none is named, an inherited ignored interrupt.
#
#   scripts/npm-check.sh [PACKAGE.tgz]   (default build/npm/zentob-VERSION.tgz)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/platform-check.sh
. scripts/platform-check.sh

package=${1:-build/npm/zentob-$(head -1 VERSION).tgz}
[ -f "$package" ] || fail "no $package (scripts/npm-package.sh)"
package=$(realpath "$package")
# The end-to-end tests a Node host cannot pass, as for make wasm-test.
skipped=(
  "Ends.StandardOutputThatRefusesEveryWriteFailsTheFirstRecord|Node reopens a closed standard output on /dev/null, where every write succeeds (its /dev/full half is the session 'output-full')"
  "Dialogue.InputFromDevNullOrClosedIsTheEndOfInput|Node reopens a closed standard input on /dev/null, the end of input instead of a failed read"
)
export e2e_on_terminals=true

say "packages"
scripts/install-deps.sh wasm test
scripts/check-archive-contents.sh "$package"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
say "npm install -g --prefix $prefix ${package#"$root"/}"
npm install -g --prefix "$prefix" --offline --no-audit --no-fund "$package"
zentob=$prefix/bin/zentob
[ -x "$zentob" ] || fail "the package installed no $zentob"
echo "node $(node --version): $zentob -> $(readlink "$zentob")"

build_host
run_native_sessions

say "sessions of the installed zentob"
check_sessions "$root/build/npm/sessions" "$zentob"

say "end-to-end tests against the installed zentob"
check_e2e_tests "ZENTOB_EXECUTABLE=$zentob"

say "its own message file, an ignored interrupt"
if ZENTOB_INSTALLED=$zentob node --test packaging/npm/check/; then
  summary+="; installed: passed"
else
  summary+="; installed: FAILED"; problems=1
fi

say "summary"
if [ "$problems" -eq 0 ]; then echo "npm: PASS ($summary)"; else echo "npm: FAIL ($summary)"; fi
exit "$problems"
