#!/usr/bin/env bash
# make web-package: build/zentob-web.zip, the assembled page for any static
# host and for opening from the unpacked folder (index.html, or the
# self-contained zentob.html alone), with a short README.txt, zentob's
# LICENSE, the manual as text (zentob.txt, from the release build's page) and
# _headers: the page's Content-Security-Policy in the form
# several static hosts read. build/zentob.html beside it is the one file.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/reproducible-zip.sh
. scripts/reproducible-zip.sh
[ -f build/web/index.html ] || { echo "web-package: no build/web: run make web first" >&2; exit 1; }
staging=build/web-package
rm -rf "$staging" build/zentob-web.zip
mkdir -p "$staging"
cp -r build/web "$staging/zentob"
cp web/package/README.txt "$staging/zentob/README.txt"
manual=build/release/package/zentob.1
[ -f "$manual" ] || { echo "web-package: no $manual (make)" >&2; exit 1; }
LC_ALL=C groff -man -Tascii -rLL=78n "$manual" 2>/dev/null | col -bx > "$staging/zentob/zentob.txt"
grep -q 'zentob' "$staging/zentob/zentob.txt" || { echo "web-package: the manual did not render" >&2; exit 1; }
node web/tools/package-headers.mjs > "$staging/zentob/_headers"
reproducible_zip "$staging" zentob "$PWD/build/zentob-web.zip"
cp build/web/zentob.html build/zentob.html
echo "build/zentob-web.zip: $(stat -c %s build/zentob-web.zip) bytes; build/zentob.html: $(stat -c %s build/zentob.html) bytes, $(gzip -9 -n -c build/zentob.html | wc -c) gzipped"
