#!/usr/bin/env bash
# Fails on a release archive that does not carry zentob's LICENSE, a README and
# the manual, each at the top of the archive's one folder (npm's "package/",
# "zentob/" of the zips and the tarball) or of the archive itself: the Windows
# and web zips (.zip), the Linux tarball (.tar.gz, .tar.xz) and the npm package
# (.tgz). The manual is the man page (zentob.1, zentob.1.gz, also under man/)
# or its text (zentob.txt).
#
#   scripts/check-archive-contents.sh ARCHIVE...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 ARCHIVE..." >&2; exit 2; }
problems=0
for archive in "$@"; do
  case $archive in
    *.zip) members=$(unzip -Z1 "$archive") ;;
    *.tar.gz | *.tgz | *.tar.xz) members=$(tar -tf "$archive") ;;
    *) echo "check-archive-contents: $archive: not a .zip, .tar.gz, .tar.xz or .tgz" >&2; exit 2 ;;
  esac
  # The members' paths below the one top folder, if there is one.
  relative=$(sed -E 's|^\./||; s|^[^/]+/||' <<< "$members")
  missing=()
  grep -qxE 'LICENSE(\.txt)?' <<< "$relative" || missing+=(LICENSE)
  grep -qxE 'README(\.txt|\.md)?' <<< "$relative" || missing+=(README)
  grep -qxE '(man/(man1/)?)?zentob\.(1|1\.gz|txt)' <<< "$relative" || missing+=(manual)
  if [ ${#missing[@]} -eq 0 ]; then
    echo "$archive: LICENSE, README and manual"
  else
    echo "check-archive-contents: $archive lacks: ${missing[*]}" >&2
    problems=1
  fi
done
exit $problems
