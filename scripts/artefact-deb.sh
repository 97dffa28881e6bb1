#!/usr/bin/env bash
# The Debian package of one Linux row of the manifest, for make release: the
# release preset's build (the one toolchain file for a row other than the
# host's), packed by cpack and, unless --skip-checks, checked by lintian and
# scripts/check-package.sh.
#
#   scripts/artefact-deb.sh PLATFORM DIST [--skip-checks]
#
# Like every scripts/artefact-KIND.sh: writes its artefacts into DIST, names
# each on standard output ("artefact: NAME") with each check it ran
# ("checked: WHAT"), and shows its work on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
platform=${1:?usage: $0 PLATFORM DIST [--skip-checks]} dist=${2:?usage: $0 PLATFORM DIST [--skip-checks]}
field() { scripts/platforms.sh field "$platform" "$1"; }
arch=$(field DEBIAN_ARCH) version=$(head -1 VERSION) dir=build/dist/$platform
toolchain=()
[ "$(field RUNNER)" = none ] || toolchain=(--toolchain cmake/toolchains/platform.cmake "-DZENTOB_PLATFORM=$platform")
[ -f "$dir/CMakeCache.txt" ] && toolchain=()
mkdir -p "$dir"
{ cmake --preset release -B "$dir" "${toolchain[@]}" && cmake --build "$dir" && rm -f "$dir"/zentob_*.deb &&
  (cd "$dir" && cpack -G DEB -D CPACK_DEBIAN_PACKAGE_ARCHITECTURE="$arch"); } > "$dir.log" 2>&1 ||
  { tail -n 30 "$dir.log" >&2; echo "artefact-deb: the $platform package failed ($dir.log)" >&2; exit 1; }
if [ "${3:-}" != --skip-checks ]; then
  scripts/check-package.sh "$dir" >&2
  echo "checked: lintian and scripts/check-package.sh"
fi
cp "$dir/zentob_${version}_$arch.deb" "$dist/"
echo "artefact: zentob_${version}_$arch.deb"
