#!/usr/bin/env bash
# The npm package of the WASI row, for make release (what every
# scripts/artefact-KIND.sh prints: scripts/artefact-deb.sh): packed by
# scripts/npm-package.sh from the module the row's platform check ran, and,
# unless --skip-checks, installed into a fresh prefix and run there
# (scripts/npm-check.sh), and its LICENSE, README and manual checked.
#
#   scripts/artefact-npm.sh PLATFORM DIST [--skip-checks]
set -euo pipefail
cd "$(dirname "$0")/.."
platform=${1:?usage: $0 PLATFORM DIST [--skip-checks]} dist=${2:?usage: $0 PLATFORM DIST [--skip-checks]}
version=$(head -1 VERSION) package=build/npm/zentob-$(head -1 VERSION).tgz
make --no-print-directory wasm all >&2
module=$(scripts/platforms.sh field "$platform" BUILD_DIR)/zentob.wasm
[ -f "$module" ] || { echo "artefact-npm: no $module" >&2; exit 1; }
scripts/npm-package.sh >&2
if [ "${3:-}" != --skip-checks ]; then
  scripts/npm-check.sh "$package" >&2
  scripts/check-archive-contents.sh "$package" >&2
  echo "checked: installed with npm into a fresh prefix and run there; LICENSE, README and manual"
fi
cp "$package" "$dist/"
echo "artefact: zentob-$version.tgz"
