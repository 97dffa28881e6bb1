#!/usr/bin/env bash
# make web-test: the page's JavaScript modules under Node's test runner (the
# WASI host running the real module against the native build among them),
# then the assembled page in Chromium, Firefox ESR and WebKitGTK against the
# native build, opened from its server, a plain static server and as a file,
# with what a person sees and does (web/tools/page-checks.mjs) in each
# (web/tools/browser-test.mjs). Needs make web and make first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh web build
echo "== the page's modules (node --test)"
(cd web && node --test test/)
echo "== the page in Chromium, Firefox ESR and WebKitGTK"
node web/tools/browser-test.mjs
