#!/usr/bin/env bash
# What Node cannot show through a process, for the WASI row's platform check:
# the console break delivered through the module's export zentob_console_break,
# inside a read and inside a write, and standard input described by a host as a
# terminal or as another character device (web/test/wasi-*.test.js,
# each against the host's test build given the same bytes); with them the
# launcher's own tests, its command line and decisions
# (packaging/npm/test/).
#
#   scripts/wasi-host-tests.sh MODULE [LAUNCHER]
set -euo pipefail
cd "$(dirname "$0")/.."
module=${1:?usage: $0 MODULE [LAUNCHER]}
echo "node $(node --version), $module: $(stat -c %s "$module") bytes"
ZENTOB_NATIVE=$PWD/$(scripts/platforms.sh field amd64 BUILD_DIR)/zentob ZENTOB_WASM=$module \
  exec node --no-warnings --test web/test/wasi-break.test.js web/test/wasi-standard-input.test.js \
  packaging/npm/test/
