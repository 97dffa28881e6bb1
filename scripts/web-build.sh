#!/usr/bin/env bash
# make web: assembles build/web, the page that runs zentob in a browser tab:
# web/src, the WASI build (build/wasm/zentob.wasm, make wasm), the message
# file and xterm.js, bundled (web/tools/assemble.mjs). xterm.js comes from web/package-lock.json through npm ci,
# run again only when the lock file has changed since the last one.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh web
[ -f build/wasm/zentob.wasm ] || { echo "web-build: no build/wasm/zentob.wasm: run make wasm first" >&2; exit 1; }
stamp=web/node_modules/.zentob-package-lock.sha256
lock=$(sha256sum web/package-lock.json | cut -d' ' -f1)
if [ "$(cat "$stamp" 2>/dev/null || true)" != "$lock" ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock" > "$stamp"
fi
node web/tools/assemble.mjs build/wasm/zentob.wasm share/vexlon.err build/web
echo "build/web: $(find build/web -type f ! -name "*.gz" ! -name "*.br" | wc -l) files (each with its .gz and .br), zentob.wasm $(stat -c %s build/web/zentob.wasm) bytes"
