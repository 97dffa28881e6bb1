#!/usr/bin/env bash
# The Windows installer of one Windows row of the manifest, for make release
# (what every scripts/artefact-KIND.sh prints: scripts/artefact-deb.sh): built
# by scripts/windows-msi.sh from the row's zip (scripts/artefact-windows-zip.sh
# runs first, the manifest naming windows-zip before windows-msi), and, unless
# --skip-checks, installed, run from the PATH and uninstalled under Wine
# (scripts/windows-msi-check.sh).
#
#   scripts/artefact-windows-msi.sh PLATFORM DIST [--skip-checks]
set -euo pipefail
cd "$(dirname "$0")/.."
platform=${1:?usage: $0 PLATFORM DIST [--skip-checks]} dist=${2:?usage: $0 PLATFORM DIST [--skip-checks]}
arch=${platform#windows-} version=$(head -1 VERSION)
msi=$(scripts/windows-msi.sh --arch "$arch" | tail -1)
if [ "${3:-}" != --skip-checks ]; then
  scripts/windows-msi-check.sh --arch "$arch" >&2
  echo "checked: installed, run from the PATH and uninstalled under Wine"
fi
cp "$msi" "$dist/zentob-$version-windows-$arch.msi"
echo "artefact: zentob-$version-windows-$arch.msi"
