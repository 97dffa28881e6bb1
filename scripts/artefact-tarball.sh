#!/usr/bin/env bash
# The tarball for any Linux of one Linux row of the manifest, for make release
# (what every scripts/artefact-KIND.sh prints: scripts/artefact-deb.sh): built
# by scripts/build-tarball.sh, which, unless --skip-checks, checks the
# executable's hardening and runs it in an empty root; then the archive's
# LICENSE, README and manual (scripts/check-archive-contents.sh).
#
#   scripts/artefact-tarball.sh PLATFORM DIST [--skip-checks]
set -euo pipefail
cd "$(dirname "$0")/.."
platform=${1:?usage: $0 PLATFORM DIST [--skip-checks]} dist=${2:?usage: $0 PLATFORM DIST [--skip-checks]}
arch=$(scripts/platforms.sh field "$platform" DEBIAN_ARCH)
if [ "${3:-}" = --skip-checks ]; then
  tarball=$(scripts/build-tarball.sh "$arch" "$dist" --no-check)
else
  tarball=$(scripts/build-tarball.sh "$arch" "$dist")
  scripts/check-archive-contents.sh "$tarball" >&2
  echo "checked: hardening, the sessions in an empty root, LICENSE, README and manual"
fi
echo "artefact: $(basename "$tarball")"
