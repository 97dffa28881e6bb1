#!/usr/bin/env bash
# The page's figures in headless Chromium (web/tools/bench.mjs), called by
# scripts/bench.sh: the page ready from navigation, and the sweep's program
# time with each host. LOADS and SWEEPS set the counts (default 10 and 10).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh web wasm
cmake --preset wasm > /dev/null
cmake --build --preset wasm > /dev/null
./scripts/web-build.sh > /dev/null
node web/tools/bench.mjs "${LOADS:-10}" "${SWEEPS:-10}"
