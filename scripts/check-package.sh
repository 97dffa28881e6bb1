#!/usr/bin/env bash
# Checks a Debian package that scripts/build-deb.sh built (lintian ran there):
# Depends names exactly the packages that hold the shared libraries the
# executable needs; the package holds exactly the expected files, its
# executable stripped, its manual page and changelog compressed and its
# copyright file carrying LICENSE.
#
#   scripts/check-package.sh PACKAGE.deb
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
package=${1:?usage: check-package.sh PACKAGE.deb}
work=$(mktemp -d /tmp/zentob-check-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

dpkg-deb -x "$package" "$work/root"
executable=$work/root/usr/bin/zentob

(cd "$work/root" && find . -type f | LC_ALL=C sort) > "$work/files"
printf '%s\n' ./usr/bin/zentob ./usr/share/doc/zentob/README.Debian ./usr/share/doc/zentob/changelog.gz \
  ./usr/share/doc/zentob/copyright ./usr/share/man/man1/zentob.1.gz ./usr/share/zentob/vexlon.err > "$work/expected"
diff "$work/expected" "$work/files" >&2 || fail "the package's files differ from the expected list"

# Depends: the packages that hold the libraries the executable is linked with.
readelf -d "$executable" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' > "$work/needed"
: > "$work/needed-packages"
# A foreign architecture's libraries: its multiarch folder, else the copies that
# Debian's cross compilers bring (packages named ...-ARCH-cross).
arch=$(dpkg-deb -f "$package" Architecture)
foreign_folders=()
if [ "$arch" != "$(dpkg-architecture -qDEB_BUILD_ARCH)" ]; then
  foreign_folders=("/usr/lib/$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)"
    "/usr/$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)/lib"
    "/usr/$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)/lib64")
fi
while read -r library; do
  if [ ${#foreign_folders[@]} -gt 0 ]; then
    path=$(for folder in "${foreign_folders[@]}"; do if [ -e "$folder/$library" ]; then echo "$folder/$library"; fi; done | awk 'NR == 1')
  else
    path=$(ldconfig -p | awk -v name="$library" '$1 == name && !found { print $NF; found = 1 }')
  fi
  [ -n "$path" ] || { fail "no installed library $library"; continue; }
  # With /lib a link to /usr/lib, dpkg may know the file under either name.
  canonical=$(readlink -f "$path")
  owner=$( { dpkg -S "$path" || dpkg -S "$canonical" || dpkg -S "${canonical#/usr}"; } 2>/dev/null | awk -F: 'NR == 1 { print $1 }')
  owner=${owner%-"$arch"-cross}
  if [ -n "$owner" ]; then echo "$owner" >> "$work/needed-packages"; else fail "no package holds $path"; fi
done < "$work/needed"
LC_ALL=C sort -u "$work/needed-packages" -o "$work/needed-packages"
dpkg-deb -f "$package" Depends | tr ',' '\n' | sed -E 's/^ *//; s/ *\(.*//; /^$/d' | LC_ALL=C sort -u > "$work/depends"
diff "$work/needed-packages" "$work/depends" >&2 || fail "Depends is not what the executable needs"
echo "Depends: $(dpkg-deb -f "$package" Depends | sed 's/^$/(none)/'), libraries needed: $(wc -l < "$work/needed")"

readelf -S "$executable" | grep -q '\.symtab' && fail "the executable is not stripped"
zcat "$work/root/usr/share/man/man1/zentob.1.gz" \
  | cmp -s - <(sed "s/@ZENTOB_VERSION@/$(head -1 "$source_dir/VERSION")/" "$source_dir/doc/zentob.1.in") \
  || fail "the manual page is not doc/zentob.1.in for this version"
[ "$(dpkg-deb -f "$package" Version)" = "$(head -1 "$source_dir/VERSION")" ] || fail "the package's version is not VERSION's"
zcat "$work/root/usr/share/doc/zentob/changelog.gz" | head -1 | grep -q "^zentob ($(dpkg-deb -f "$package" Version))" \
  || fail "the changelog does not begin with this version"
tail -n +"$(grep -n '^Permission' "$source_dir/LICENSE" | cut -d: -f1)" "$source_dir/LICENSE" | grep -v '^$' > "$work/license"
sed -n 's/^ //p' "$work/root/usr/share/doc/zentob/copyright" | grep -vx '\.' > "$work/copyright-license"
cmp -s "$work/license" "$work/copyright-license" || fail "the copyright file does not carry the licence of LICENSE"

if [ $failures -ne 0 ]; then
  echo "check-package: $failures failure(s) in $package" >&2
  exit 1
fi
echo "check-package: $package passes"
