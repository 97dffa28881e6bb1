#!/usr/bin/env bash
# make reproducible-check: builds the release of HEAD twice, from two clones in
# folders of different names, one after the other, with a different umask,
# locale, time zone and user each time, and compares the two dist/ folders
# byte for byte. On a difference it shows diffoscope's report of each
# differing artefact and fails.
#
# The second build runs as the user nobody when this runs as root (the clone
# and a home of its own are given to nobody); otherwise both run as this user,
# and the script says so.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
say() { printf '== reproducible-check: %s\n' "$*" >&2; }

scripts/install-deps.sh package cross windows wasm web reproducible
work=$(mktemp -d /tmp/zentob-reproducible.XXXXXX)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
first=$work/first
second=$work/a/second/folder/with/a/longer/name
mkdir -p "$(dirname "$second")"
chmod -R 755 "$work/a"
git clone -q --no-hardlinks "$root" "$first"
git clone -q --no-hardlinks "$root" "$second"

other_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$second" "$work/a"
  mkdir -p "$work/home" && chown nobody "$work/home"
  other_user=(runuser -u nobody --)
else
  say "not root: both builds run as $(id -un)"
fi

say "first build: umask 022, LC_ALL=C, TZ=UTC, user $(id -un), in $first"
(cd "$first" && umask 022 && LC_ALL=C TZ=UTC scripts/release.sh --skip-checks) > "$work/first.log" 2>&1 \
  || { tail -n 40 "$work/first.log" >&2; say "the first build failed"; exit 1; }
say "second build: umask 077, LC_ALL=C.UTF-8, TZ=Pacific/Kiritimati, user ${other_user[2]:-$(id -un)}, in $second"
(cd "$second" && umask 077 && "${other_user[@]}" env HOME="$work/home" LC_ALL=C.UTF-8 TZ=Pacific/Kiritimati \
  scripts/release.sh --skip-checks) > "$work/second.log" 2>&1 \
  || { tail -n 40 "$work/second.log" >&2; say "the second build failed"; exit 1; }

differing=0
for artefact in "$first"/dist/*; do
  name=$(basename "$artefact")
  if ! cmp -s "$artefact" "$second/dist/$name"; then
    differing=$((differing + 1))
    say "$name differs"
    diffoscope --text - "$artefact" "$second/dist/$name" >&2 || true
  fi
done
(cd "$first/dist" && ls) > "$work/first.list"
(cd "$second/dist" && ls) > "$work/second.list"
diff "$work/first.list" "$work/second.list" >&2 || { say "the two builds made different artefacts"; differing=$((differing + 1)); }
[ $differing -eq 0 ] || { say "$differing artefact(s) differ"; exit 1; }
say "$(wc -l < "$work/first.list") artefacts identical:"
cat "$first/dist/SHA256SUMS"
