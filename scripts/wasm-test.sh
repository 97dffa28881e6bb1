#!/usr/bin/env bash
# Runs build/wasm/zentob.wasm (make wasm) under Node's WASI, through
# scripts/wasi-launcher.mjs, and checks that it behaves byte for byte like the
# native Linux build:
#
#   1. the sessions of scripts/platform-sessions.txt, every choice 1 to 3 with
#      every operand -9 to 99 and the whole sweep: standard output, standard
#      error and exit code;
#   2. the host's end-to-end tests (ctest label e2e, those on a pseudo-terminal
#      included: Node reads a terminal as the module asks) against the module
#      behind the launcher, but those that a Node host cannot pass (listed
#      below, with the reason);
#   3. what Node cannot show through a process: the console break delivered
#      through the module's export zentob_console_break, inside a read and
#      inside a write, against the native build interrupted by SIGINT
#      (web/test/wasi-break.test.js); standard input described by a host
#      as a terminal or as another character device, against the native build
#      given the same bytes (web/test/wasi-standard-input.test.js).
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/platform-check.sh
. scripts/platform-check.sh

# End-to-end tests that cannot run against a module under Node, and why.
skipped=(
  "Ends.StandardOutputThatRefusesEveryWriteFailsTheFirstRecord|Node reopens a closed standard output on /dev/null, where every write succeeds (its /dev/full half is the session 'output-full')"
  "Dialogue.InputFromDevNullOrClosedIsTheEndOfInput|Node reopens a closed standard input on /dev/null, the end of input instead of a failed read"
  "Ends.ConsoleBreakWhileWaitingAtEitherPrompt|SIGINT ends Node itself; the break through the export is in step 3"
  "BrokenOutput.BreakInTheMiddleOfTheLongestTablePaysTheLineEndOnce|SIGINT ends Node itself; the break through the export is in step 3"
  "Terminal.InterruptAtTheChoicePromptEndsWithTheBreakMessage|SIGINT ends Node itself; the break through the export is in step 3"
  "Terminal.InterruptWhileTheIntegerIsBeingTyped|SIGINT ends Node itself; the break through the export is in step 3"
)
e2e_on_terminals=true

say "packages"
scripts/install-deps.sh wasm test
module=$root/build/wasm/zentob.wasm
launcher=$root/scripts/wasi-launcher.mjs
[ -f "$module" ] || fail "no $module: run make wasm first"
echo "node $(node --version), $module: $(stat -c %s "$module") bytes"

build_host
run_native_sessions

say "sessions under Node"
check_sessions "$root/build/wasm/sessions" "$launcher" "$module"

say "host end-to-end tests against zentob.wasm"
check_e2e_tests "ZENTOB_EXECUTABLE=$module" "ZENTOB_LAUNCHER=$launcher"

say "the console break through the export, standard input as a host describes it"
started=$SECONDS
if ZENTOB_NATIVE=$host/zentob ZENTOB_WASM=$module node --no-warnings --test web/test/wasi-break.test.js \
  web/test/wasi-standard-input.test.js; then
  summary+="; break and standard input: passed ($((SECONDS - started)) s)"
else
  summary+="; break and standard input: FAILED"; problems=1
fi

say "summary"
if [ $problems -eq 0 ]; then echo "wasm: PASS ($summary)"; else echo "wasm: FAIL ($summary)"; fi
exit $problems
