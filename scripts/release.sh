#!/usr/bin/env bash
# make release: the artefacts of the checked-out commit, built afresh into
# dist/ with their release notes (RELEASE-NOTES.txt: NEWS.md's newest entry and
# a line per artefact) and SHA256SUMS over them. The platform manifest says what ships: each
# row's SHIPS column names artefact kinds, each assembled by
# scripts/artefact-KIND.sh (which says what it wrote and what it checked). An
# artefact ships only when its platform's check (scripts/platform-test.sh)
# passed in this same run and its assembler's own check ran (lintian, the zip
# under Wine, the web bundle's module); the release says so per artefact, and
# fails when it held any back.
#
# VERSION is the first line of the file VERSION. The artefacts are
# reproducible: SOURCE_DATE_EPOCH is the last commit's time unless it is set,
# and make reproducible-check builds everything twice and compares.
#
#   scripts/release.sh [--skip-checks]
#       --skip-checks runs neither the platform checks nor the assemblers'
#       checks, and says that every artefact is unchecked (make
#       reproducible-check compares bytes, not behaviour).
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
  "") checks=1 ;;
  --skip-checks) checks=0 ;;
  *) echo "usage: $0 [--skip-checks]" >&2; exit 2 ;;
esac
say() { printf '== release: %s\n' "$*" >&2; }
git rev-parse --verify -q HEAD > /dev/null 2>&1 || { echo "release: not a git checkout" >&2; exit 1; }
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: the checkout has uncommitted changes; the source tarball holds HEAD only" >&2
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
# The archives' members take fixed modes; the builds' own files the umask's.
umask 022
dist=$PWD/dist
rm -rf "$dist"
mkdir -p "$dist"
read -r -d '' -a platforms < <(scripts/platforms.sh names ships) || true
verdict_of() { echo "$(scripts/platforms.sh field "$1" BUILD_DIR)/platform-check.verdict"; }

scripts/install-deps.sh package test cross windows wasm web "${platforms[@]}"
if [ $checks -eq 1 ]; then
  for platform in "${platforms[@]}"; do rm -f "$(verdict_of "$platform")"; done
  say "the platform checks of ${platforms[*]}"
  scripts/platform-test.sh "${platforms[@]}" >&2 || true
fi

report=() held=0
for platform in "${platforms[@]}"; do
  check=unchecked
  if [ $checks -eq 1 ]; then check=$(cat "$(verdict_of "$platform")" 2>/dev/null || echo "FAIL (no verdict)"); fi
  read -r -d '' -a kinds < <(scripts/platforms.sh field "$platform" SHIPS) || true
  for kind in "${kinds[@]}"; do
    if [[ $check == FAIL* ]]; then
      report+=("held back: the $kind of $platform, whose check failed: $check"); held=1; continue
    fi
    say "$kind of $platform"
    options=()
    [ $checks -eq 1 ] || options=(--skip-checks)
    if ! said=$("scripts/artefact-$kind.sh" "$platform" "$dist" "${options[@]}"); then
      report+=("held back: the $kind of $platform, whose assembling failed"); held=1; continue
    fi
    checked=$(sed -n 's/^checked: //p' <<< "$said" | paste -sd';' | sed 's/;/; /g')
    read -r -d '' -a names < <(sed -n 's/^artefact: //p' <<< "$said") || true
    if [ ${#names[@]} -eq 0 ]; then
      report+=("held back: the $kind of $platform, whose assembler named no artefact"); held=1; continue
    fi
    if [ $checks -eq 1 ] && [ -z "$checked" ]; then
      for name in "${names[@]}"; do rm -f "${dist:?}/$name"; done
      report+=("held back: the $kind of $platform, whose assembler ran no check of its own"); held=1; continue
    fi
    for name in "${names[@]}"; do
      report+=("$name: shipped; $platform: ${check%% (*}; ${checked:-its own checks skipped}")
    done
  done
done

# The release notes: the newest entry of NEWS.md, then every artefact with its checks.
{
  echo "zentob $(head -1 VERSION)"
  [ ! -f NEWS.md ] || awk '/^## /{n++} n==1' NEWS.md
  printf '\nArtefacts:\n'
  printf '%s\n' "${report[@]}"
} > "$dist/RELEASE-NOTES.txt"
(cd "$dist" && LC_ALL=C sha256sum -- * > SHA256SUMS)
say "dist/ ($(head -1 VERSION), SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
printf '%s\n' "${report[@]}"
(cd "$dist" && cat SHA256SUMS)
exit $held
