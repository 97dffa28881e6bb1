#!/usr/bin/env bash
# The Debian package of one Linux row of the manifest, for make release: built
# from debian/ by scripts/build-deb.sh (dpkg-buildpackage; cross-built for a
# row other than the host's) and, unless --skip-checks, checked there by
# lintian --pedantic and scripts/check-package.sh.
#
#   scripts/artefact-deb.sh PLATFORM DIST [--skip-checks]
#
# Like every scripts/artefact-KIND.sh: writes its artefacts into DIST, names
# each on standard output ("artefact: NAME") with each check it ran
# ("checked: WHAT"), and shows its work on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
platform=${1:?usage: $0 PLATFORM DIST [--skip-checks]} dist=${2:?usage: $0 PLATFORM DIST [--skip-checks]}
arch=$(scripts/platforms.sh field "$platform" DEBIAN_ARCH)
if [ "${3:-}" = --skip-checks ]; then
  package=$(scripts/build-deb.sh "$arch" "$dist" --no-check)
else
  package=$(scripts/build-deb.sh "$arch" "$dist")
  echo "checked: lintian --pedantic and scripts/check-package.sh"
fi
echo "artefact: $(basename "$package")"
