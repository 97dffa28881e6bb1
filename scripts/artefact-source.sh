#!/usr/bin/env bash
# The source tarball, git archive of HEAD, for make release (what every
# scripts/artefact-KIND.sh prints: scripts/artefact-deb.sh); unless
# --skip-checks, its listing is checked against git's.
#
#   scripts/artefact-source.sh PLATFORM DIST [--skip-checks]
set -euo pipefail
cd "$(dirname "$0")/.."
dist=${2:?usage: $0 PLATFORM DIST [--skip-checks]}
version=$(head -1 VERSION) name=zentob-$(head -1 VERSION).tar.gz
git archive --format=tar --prefix="zentob-$version/" HEAD | gzip -9 -n > "$dist/$name"
if [ "${3:-}" != --skip-checks ]; then
  listing=$(mktemp)
  trap 'rm -f "$listing"' EXIT
  tar -tzf "$dist/$name" | grep -v '/$' | sed "s|^zentob-$version/||" | sort > "$listing"
  git ls-tree -r --name-only HEAD | sort | cmp - "$listing" >&2 ||
    { echo "artefact-source: the tarball does not hold HEAD's files" >&2; exit 1; }
  echo "checked: the tarball holds HEAD's files"
fi
echo "artefact: $name"
