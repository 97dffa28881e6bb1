#!/usr/bin/env bash
# The Static-Built-Using value of a Debian package's executable: for a static
# executable, the source packages (with their versions) of the C library and
# the C++ run-time whose archives the compiler links into it; for a dynamically
# linked one, nothing.
#
#   scripts/static-built-using.sh EXECUTABLE COMPILER
set -euo pipefail
executable=${1:?usage: static-built-using.sh EXECUTABLE COMPILER}
compiler=${2:?usage: static-built-using.sh EXECUTABLE COMPILER}
readelf -lW "$executable" | grep -Eq '^ *INTERP\b' && exit 0
for archive in libc.a libstdc++.a libgcc.a libgcc_eh.a; do
  path=$(readlink -f "$("$compiler" -print-file-name="$archive")")
  dpkg -S "$path" | cut -d: -f1 | head -1
done | LC_ALL=C sort -u | while read -r package; do
  dpkg-query -W -f='${source:Package} (= ${source:Version})\n' "$package"
done | LC_ALL=C sort -u | paste -sd, | sed 's/,/, /g'
