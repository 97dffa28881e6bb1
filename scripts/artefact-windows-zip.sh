#!/usr/bin/env bash
# The Windows zip of one Windows row of the manifest, for make release (what
# every scripts/artefact-KIND.sh prints: scripts/artefact-deb.sh): make windows
# and scripts/windows-package.sh, which, unless --skip-checks, runs the zip's
# zentob.exe from where it was unpacked under Wine.
#
#   scripts/artefact-windows-zip.sh PLATFORM DIST [--skip-checks]
set -euo pipefail
cd "$(dirname "$0")/.."
platform=${1:?usage: $0 PLATFORM DIST [--skip-checks]} dist=${2:?usage: $0 PLATFORM DIST [--skip-checks]}
arch=${platform#windows-} version=$(head -1 VERSION)
mkdir -p build/dist
# The zip takes the native build's manual page.
for target in all "windows ARCH=$arch"; do
  # shellcheck disable=SC2086 # a target and its variable
  make --no-print-directory $target > "build/dist/$platform-make.log" 2>&1 ||
    { cat "build/dist/$platform-make.log" >&2; exit 1; }
done
if [ "${3:-}" = --skip-checks ]; then
  scripts/windows-package.sh --arch "$arch" --no-run >&2
else
  scripts/windows-package.sh --arch "$arch" >&2
  scripts/check-archive-contents.sh "$(scripts/platforms.sh field "$platform" BUILD_DIR)/zentob-windows.zip" >&2
  echo "checked: the zip's zentob.exe under Wine (scripts/windows-package.sh); LICENSE, README and manual"
fi
cp "$(scripts/platforms.sh field "$platform" BUILD_DIR)/zentob-windows.zip" "$dist/zentob-$version-windows-$arch.zip"
echo "artefact: zentob-$version-windows-$arch.zip"
