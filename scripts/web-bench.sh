#!/usr/bin/env bash
# The page's figures (web/tools/bench.mjs), called by scripts/bench.sh: in
# headless Chromium the menu ready from navigation, what a load transfers, the
# sweep's screen and program times and Lighthouse's scores; in Firefox ESR and
# WebKitGTK the menu ready and the sweep's two times. LOADS and SWEEPS set the
# counts (default 10 and 10).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh web wasm
cmake --preset wasm > /dev/null
cmake --build --preset wasm > /dev/null
./scripts/web-build.sh > /dev/null
node web/tools/bench.mjs "${LOADS:-10}" "${SWEEPS:-10}"
