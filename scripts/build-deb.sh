#!/usr/bin/env bash
# Builds the Debian package of one architecture from debian/ with
# dpkg-buildpackage, in a copy of the checked-out tree (the package's name and
# version come from debian/changelog, SOURCE_DATE_EPOCH from its newest
# entry), checks it, and puts the .deb into OUTPUT_DIR:
#
#   scripts/build-deb.sh ARCH OUTPUT_DIR [--no-check]
#
# ARCH is a Debian architecture; other than the host's it is cross-built
# (-a ARCH -Pcross,nocheck, with Debian's cross compilers). The check is lintian
# --pedantic on the .changes, whose every tag is shown and which must report no
# error or warning (the package has no override), then scripts/check-package.sh;
# --no-check leaves both out (the reproducibility check compares bytes only).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:?usage: build-deb.sh ARCH OUTPUT_DIR [--no-check]}
output_dir=${2:?usage: build-deb.sh ARCH OUTPUT_DIR [--no-check]}
check=1
[ "${3:-}" = --no-check ] && check=0
mkdir -p "$output_dir"
output_dir=$(cd "$output_dir" && pwd)

# dpkg-buildpackage writes its results beside the source tree: a tree of our own.
work=$source_dir/build/deb/$arch
rm -rf "$work"
mkdir -p "$work/zentob"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$work/zentob")
options=(-us -uc -b)
if [ "$arch" != "$(dpkg-architecture -qDEB_BUILD_ARCH)" ]; then
  profiles=cross,nocheck
  options=(-a "$arch" "-P$profiles" -us -uc -b)
fi
# Without a umask of its own dpkg-buildpackage would take the caller's for the package's members.
(cd "$work/zentob" && umask 022 && dpkg-buildpackage "${options[@]}") > "$work/build.log" 2>&1 \
  || { tail -n 40 "$work/build.log" >&2; echo "build-deb: the $arch package failed ($work/build.log)" >&2; exit 1; }
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -SVersion)
package=$work/zentob_${version}_$arch.deb
if [ $check -eq 1 ]; then
  lintian --pedantic --display-info --fail-on none "$work/zentob_${version}_$arch.changes" 2>&1 \
    | { grep -v '^running with root privileges' || true; } > "$work/lintian.tags"
  cat "$work/lintian.tags" >&2
  if grep -q '^[EW]:' "$work/lintian.tags"; then
    echo "build-deb: lintian reports an error or a warning on the $arch package" >&2
    exit 1
  fi
  "$source_dir/scripts/check-package.sh" "$package" >&2
fi
cp "$package" "$output_dir/"
echo "$output_dir/$(basename "$package")"
