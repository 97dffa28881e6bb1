#!/usr/bin/env bash
# make release: every artefact of the checked-out commit, built afresh into
# dist/, with SHA256SUMS over them all:
#
#   zentob_VERSION_ARCH.deb             the Debian package of each architecture
#                                       (debian/, scripts/build-deb.sh; checked as by make package)
#   zentob-VERSION-linux-ARCH.tar.gz    the static executable of each architecture for any
#                                       Linux (scripts/build-tarball.sh; run in an empty root)
#   zentob-VERSION-windows-x86_64.zip   the Windows programs (make windows-package)
#   zentob-VERSION-windows-i686.zip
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
#       --skip-checks leaves out the Wine and web runs of the zips, the
#       lintian report of the packages and the tarballs' runs (make
#       reproducible-check uses it, since it compares bytes, not behaviour).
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
# The archives' members take fixed modes; the builds' own files the umask's.
umask 022
version=$(release_version)
dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist"

scripts/install-deps.sh package cross windows wasm web

say "Debian packages and tarballs ($(release_debian_arches | tr '\n' ' '))"
mkdir -p build/dist
# Each architecture's package (scripts/build-deb.sh) and tarball
# (scripts/build-tarball.sh) are built side by side, each with its log.
declare -A build_of
no_check=()
[ $checks -eq 1 ] || no_check=(--no-check)
for arch in $(release_debian_arches); do
  { scripts/build-deb.sh "$arch" "$dist" "${no_check[@]}" && scripts/build-tarball.sh "$arch" "$dist" "${no_check[@]}"; } \
    > "build/dist/$arch.log" 2>&1 &
  build_of[$arch]=$!
done
for arch in $(release_debian_arches); do
  wait "${build_of[$arch]}" || { tail -n 30 "build/dist/$arch.log" >&2; echo "release: the $arch artefacts failed (build/dist/$arch.log)" >&2; exit 1; }
done

say "Windows zips"
# The zips are checked against the native build, and take its manual page.
make --no-print-directory all > build/dist/native.log 2>&1 || { cat build/dist/native.log >&2; exit 1; }
for arch in "${windows_arches[@]}"; do
  make --no-print-directory windows ARCH="$arch" > "build/dist/windows-$arch.log" 2>&1 \
    || { cat "build/dist/windows-$arch.log" >&2; exit 1; }
  no_run=()
  [ $checks -eq 1 ] || no_run=(--no-run)
  scripts/windows-package.sh --arch "$arch" "${no_run[@]}" >&2
  cp "$(release_windows_zip "$arch")" "$dist/zentob-$version-windows-$arch.zip"
done

say "web bundle"

make --no-print-directory web-package >&2
cp build/zentob-web.zip "$dist/zentob-$version-web.zip"

say "source tarball"
git archive --format=tar --prefix="zentob-$version/" HEAD | gzip -9 -n > "$dist/zentob-$version.tar.gz"

(cd "$dist" && LC_ALL=C sha256sum -- * > SHA256SUMS)
say "dist/ ($version, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
(cd "$dist" && cat SHA256SUMS)
