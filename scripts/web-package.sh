#!/usr/bin/env bash
# make web-package: build/zentob-web.zip, the assembled page for any static
# host. Served as it is, the page runs the program with JSPI where the browser
# has it; a host that sends the two isolation headers lets it run in a worker,
# where Ctrl-C also breaks a long table. _headers states them in the form
# several static hosts read.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/reproducible-zip.sh
. scripts/reproducible-zip.sh
[ -f build/web/index.html ] || { echo "web-package: no build/web: run make web first" >&2; exit 1; }
staging=build/web-package
rm -rf "$staging" build/zentob-web.zip
mkdir -p "$staging"
cp -r build/web "$staging/zentob"
cat > "$staging/zentob/_headers" <<'HEADERS'
/*
  Cross-Origin-Opener-Policy: same-origin
  Cross-Origin-Embedder-Policy: require-corp
  Cross-Origin-Resource-Policy: same-origin
HEADERS
reproducible_zip "$staging" zentob "$PWD/build/zentob-web.zip"
echo "build/zentob-web.zip: $(stat -c %s build/zentob-web.zip) bytes"
