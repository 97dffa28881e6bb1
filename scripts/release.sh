#!/usr/bin/env bash
# make release: every artefact of the checked-out commit, built afresh into
# dist/, with SHA256SUMS over them all:
#
#   zentob_VERSION_ARCH.deb             the Debian package of each architecture
#                                       (static executables; checked as by make package)
#   zentob-VERSION-windows-x86_64.zip   the Windows programs (make windows-package)
#   zentob-VERSION-windows-i686.zip
#   zentob-VERSION-windows-x86_64.msi   the Windows installers (make windows-msi; checked
#   zentob-VERSION-windows-i686.msi     under Wine by scripts/windows-msi-check.sh)
#   zentob-VERSION.tgz                  the npm package (make npm-package; checked by
#                                       scripts/npm-check.sh)
#   zentob-VERSION-web.zip              the page for any static host (make web-package)
#   zentob-VERSION.tar.gz               the sources (git archive of HEAD)
#
# VERSION is the first line of the file VERSION. The artefacts are
# reproducible: SOURCE_DATE_EPOCH is the last commit's time unless it is set,
# every archive is written with that time, sorted members and fixed modes, and
# no build folder reaches a binary (-ffile-prefix-map in CMakeLists.txt).
# make reproducible-check builds everything twice and compares.
#
#   scripts/release.sh [--skip-checks]
#       --skip-checks leaves out the Wine and web runs of the zips and the
#       lintian report of the packages (make reproducible-check uses it, since
#       it compares bytes, not behaviour).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
checks=1
[ "${1:-}" = --skip-checks ] && checks=0
. scripts/release-artefacts.sh

say() { printf '== release: %s\n' "$*" >&2; }
git rev-parse --verify -q HEAD > /dev/null || { echo "release: not a git checkout" >&2; exit 1; }
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: the checkout has uncommitted changes; the source tarball holds HEAD only" >&2
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# cpack creates the package's folders and members with the umask's modes, as
# dpkg-buildpackage would without the umask it sets itself: the same here.
umask 022
version=$(release_version)
dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist"

scripts/install-deps.sh package cross windows wasm web

say "Debian packages ($(release_debian_arches | tr '\n' ' '))"
mkdir -p build/dist
# The builds run side by side, each with its log; the packages are made after.
declare -A build_of
for arch in $(release_debian_arches); do
  { release_configure "$arch" "build/dist/$arch" && cmake --build "build/dist/$arch"; } > "build/dist/$arch.log" 2>&1 &
  build_of[$arch]=$!
done
for arch in $(release_debian_arches); do
  dir=build/dist/$arch
  wait "${build_of[$arch]}" || { tail -n 30 "$dir.log" >&2; echo "release: the $arch build failed ($dir.log)" >&2; exit 1; }
  rm -f "$dir"/zentob_*.deb
  (cd "$dir" && cpack -G DEB -D CPACK_DEBIAN_PACKAGE_ARCHITECTURE="$arch") >> "$dir.log" 2>&1 \
    || { cat "$dir.log" >&2; exit 1; }
  if [ $checks -eq 1 ]; then scripts/check-package.sh "$dir" >&2; fi
  cp "$dir/zentob_${version}_$arch.deb" "$dist/"
done

say "Windows zips"
# The zips are checked against the native build, and take its manual page.
make --no-print-directory all > build/dist/native.log 2>&1 || { cat build/dist/native.log >&2; exit 1; }
for arch in "${windows_arches[@]}"; do
  make --no-print-directory windows ARCH="$arch" > "build/dist/windows-$arch.log" 2>&1 \
    || { cat "build/dist/windows-$arch.log" >&2; exit 1; }
  run_option=()
  [ $checks -eq 1 ] || run_option=(--no-run)
  scripts/windows-package.sh --arch "$arch" "${run_option[@]}" >&2
  cp "$(release_windows_zip "$arch")" "$dist/zentob-$version-windows-$arch.zip"
  scripts/windows-msi.sh --arch "$arch" >&2
  if [ $checks -eq 1 ]; then scripts/windows-msi-check.sh --arch "$arch" >&2; fi
  cp "${windows_folder[$arch]}/zentob-windows.msi" "$dist/zentob-$version-windows-$arch.msi"
done

say "npm package"
make --no-print-directory wasm > build/dist/wasm.log 2>&1 || { cat build/dist/wasm.log >&2; exit 1; }
scripts/npm-package.sh >&2
if [ $checks -eq 1 ]; then scripts/npm-check.sh "build/npm/zentob-$version.tgz" >&2; fi
cp "build/npm/zentob-$version.tgz" "$dist/"

say "web bundle"

make --no-print-directory web-package >&2
cp build/zentob-web.zip "$dist/zentob-$version-web.zip"

say "source tarball"
git archive --format=tar --prefix="zentob-$version/" HEAD | gzip -9 -n > "$dist/zentob-$version.tar.gz"

(cd "$dist" && LC_ALL=C sha256sum -- * > SHA256SUMS)
say "dist/ ($version, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
(cd "$dist" && cat SHA256SUMS)
