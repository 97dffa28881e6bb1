#!/usr/bin/env bash
# Checks the Debian package that `make package` built in BUILD_DIR (default
# build/release): lintian finds no error (its whole report is printed, with the
# deliberate overrides); Depends names exactly the packages that hold the
# shared libraries the executable needs (none for the static executable); the
# package holds exactly the expected files, its executable stripped, its
# manual page and changelog compressed and its copyright file carrying LICENSE.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build/release}
shopt -s nullglob
packages=("$build_dir"/zentob_*.deb)
[ ${#packages[@]} -eq 1 ] || { echo "check-package: expected one zentob_*.deb in $build_dir, found ${#packages[@]}" >&2; exit 1; }
package=${packages[0]}
work=$(mktemp -d /tmp/zentob-check-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

echo "== lintian $(basename "$package")"
# Overridden tags are shown (O:) with their reasons but do not count.
lintian --fail-on none --info --show-overrides "$package" 2>&1 | { grep -v '^running with root privileges' || true; } | tee "$work/lintian"
grep -q '^E:' "$work/lintian" && fail "lintian reports an error"

dpkg-deb -x "$package" "$work/root"
executable=$work/root/usr/bin/zentob

(cd "$work/root" && find . -type f | LC_ALL=C sort) > "$work/files"
# The lintian override is there only for the static executable.
{
  printf '%s\n' ./usr/bin/zentob ./usr/share/doc/zentob/changelog.gz ./usr/share/doc/zentob/copyright
  readelf -l "$executable" | grep -q INTERP || echo ./usr/share/lintian/overrides/zentob
  printf '%s\n' ./usr/share/man/man1/zentob.1.gz ./usr/share/zentob/vexlon.err
} > "$work/expected"
diff "$work/expected" "$work/files" >&2 || fail "the package's files differ from the expected list"

# Depends: the packages that hold the libraries the executable is linked with.
readelf -d "$executable" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' > "$work/needed"
: > "$work/needed-packages"
while read -r library; do
  path=$(ldconfig -p | awk -v name="$library" '$1 == name { print $NF; exit }')
  [ -n "$path" ] || { fail "no installed library $library"; continue; }
  # With /lib a link to /usr/lib, dpkg may know the file under either name.
  canonical=$(readlink -f "$path")
  owner=$( { dpkg -S "$path" || dpkg -S "$canonical" || dpkg -S "${canonical#/usr}"; } 2>/dev/null | head -1 | cut -d: -f1)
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
