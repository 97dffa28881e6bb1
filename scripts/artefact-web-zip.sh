#!/usr/bin/env bash
# The web bundle of the WASI row, for make release (what every
# scripts/artefact-KIND.sh prints: scripts/artefact-deb.sh): make web-package,
# and, unless --skip-checks, that the zip's module is the very module the
# row's platform check ran.
#
#   scripts/artefact-web-zip.sh PLATFORM DIST [--skip-checks]
set -euo pipefail
cd "$(dirname "$0")/.."
platform=${1:?usage: $0 PLATFORM DIST [--skip-checks]} dist=${2:?usage: $0 PLATFORM DIST [--skip-checks]}
version=$(head -1 VERSION)
make --no-print-directory web-package >&2
if [ "${3:-}" != --skip-checks ]; then
  module=$(scripts/platforms.sh field "$platform" BUILD_DIR)/zentob.wasm
  unzip -p build/zentob-web.zip zentob/zentob.wasm | cmp - "$module" >&2 ||
    { echo "artefact-web-zip: the zip's module is not the checked $module" >&2; exit 1; }
  scripts/check-archive-contents.sh build/zentob-web.zip >&2
  echo "checked: the zip's module is the checked $module; LICENSE, README and manual"
fi
cp build/zentob-web.zip "$dist/zentob-$version-web.zip"
echo "artefact: zentob-$version-web.zip"
