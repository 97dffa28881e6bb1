#!/usr/bin/env bash
# scripts/release.sh in a project of its own whose manifest has three rows and
# whose platform check and assemblers are stand-ins that record their calls:
# its guard outside a git checkout, that an artefact ships only when its
# platform's check passed in the same run and its assembler's own check ran
# (lintian, Wine, the web bundle's), and what --skip-checks leaves out.
#   tests/scripts/release_test.sh SOURCE_DIR
set -uo pipefail
root=${1:?usage: $0 SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source-path=SCRIPTDIR source=stand_ins.sh
. "$(dirname "$0")/stand_ins.sh"
project=$work/project
mkdir -p "$project/scripts" "$project/cmake"
cp "$root/scripts/release.sh" "$root/scripts/platforms.sh" "$project/scripts/"
cp "$root/cmake/platform-manifest.cmake" "$root/cmake/platform-query.cmake" "$project/cmake/"
echo 9.9.9 > "$project/VERSION"
cat > "$project/cmake/platforms.cmake" <<'ROWS'
zentob_platform(good SYSTEM Linux DEBIAN_ARCH armhf PROCESSOR arm TRIPLE arm-linux-gnueabihf
  PACKAGES g++-12-arm-linux-gnueabihf qemu-user RUNNER qemu-arm CI yes SHIPS deb TITLE good)
zentob_platform(bad SYSTEM Windows PROCESSOR x86 TRIPLE i686-w64-mingw32 PACKAGES wine
  RUNNER /usr/lib/wine/wine CI yes SHIPS windows-zip TITLE bad COMPILER mingw)
zentob_platform(web SYSTEM WASI PROCESSOR wasm32 TRIPLE wasm32-wasi PACKAGES nodejs
  RUNNER scripts/wasi-launcher.mjs CI yes SHIPS web-zip TITLE web COMPILER clang)
ROWS
# The stand-ins: failing lists the platforms whose check fails, silent the
# kinds whose assembler runs no check of its own.
: > "$state/failing"; : > "$state/silent"
script() { printf '#!/usr/bin/env bash\necho "%s $*" >> "%s"\n%s\n' "$1" "$calls" "$2" > "$project/scripts/$1"; chmod +x "$project/scripts/$1"; }
script install-deps.sh 'exit 0'
script platform-test.sh "for name; do dir=\$(scripts/platforms.sh field \$name BUILD_DIR); mkdir -p \$dir
  if grep -qx \$name '$state/failing'; then echo 'FAIL (stand-in)'; else echo 'PASS (stand-in)'; fi > \$dir/platform-check.verdict; done"
for kind in deb windows-zip web-zip; do
  script "artefact-$kind.sh" "echo $kind-\$1 > \$2/$kind-\$1.bin; echo artefact: $kind-\$1.bin
  [ \"\${3:-}\" = --skip-checks ] || grep -qx $kind '$state/silent' || echo 'checked: the $kind stand-in'"
done

# release [OPTION]: the release in the project; its streams and exit code in $work.
release() {
  : > "$calls"
  (cd "$project" && GIT_CEILING_DIRECTORIES=$work scripts/release.sh "$@") > "$work/out" 2> "$work/err"
  echo $? > "$work/rc"
}
shipped() { (cd "$project/dist" && ls); }

release
expect "outside a git checkout: exit code 1" grep -qx 1 "$work/rc"
expect "outside a git checkout: says so" grep -q 'not a git checkout' "$work/err"
expect "outside a git checkout: nothing is built" test ! -s "$calls" -a ! -e "$project/dist"

git -C "$project" init -q && git -C "$project" add -A &&
  git -C "$project" -c user.name=t -c user.email=t@t commit -qm rows
release
expect "all checks pass: exit code 0" grep -qx 0 "$work/rc"
expect "all checks pass: every platform checked in the run" grep -qx 'platform-test.sh good bad web' "$calls"
expect "all checks pass: every artefact ships" \
  test "$(shipped | paste -sd' ')" = "RELEASE-NOTES.txt SHA256SUMS deb-good.bin web-zip-web.bin windows-zip-bad.bin"
expect "all checks pass: the release notes name every artefact" \
  bash -c "grep -qx 'deb-good.bin: shipped; good: PASS; the deb stand-in' '$project/dist/RELEASE-NOTES.txt' &&
    grep -q '^web-zip-web.bin: shipped' '$project/dist/RELEASE-NOTES.txt' &&
    grep -q '^windows-zip-bad.bin: shipped' '$project/dist/RELEASE-NOTES.txt'"
expect "all checks pass: the assemblers ran their checks" bash -c "! grep -q -- --skip-checks '$calls'"
expect "all checks pass: each artefact says its platform's check and its own" \
  grep -qx 'deb-good.bin: shipped; good: PASS; the deb stand-in' "$work/out"
expect "SHA256SUMS covers the artefacts" bash -c "cd '$project/dist' && sha256sum -c --quiet SHA256SUMS"

echo bad > "$state/failing"
release
expect "a failed check: exit code 1" grep -qx 1 "$work/rc"
expect "a failed check: its artefact is held back" bash -c "! ls '$project/dist' | grep -q windows-zip"
expect "a failed check: its assembler is not even called" bash -c "! grep -q '^artefact-windows-zip' '$calls'"
expect "a failed check: the release says so" grep -q '^held back: the windows-zip of bad, whose check failed' "$work/out"
expect "a failed check: the others ship" test -f "$project/dist/deb-good.bin"
: > "$state/failing"

echo web-zip > "$state/silent"
release
expect "an assembler that checked nothing: exit code 1" grep -qx 1 "$work/rc"
expect "an assembler that checked nothing: its artefact is held back" test ! -e "$project/dist/web-zip-web.bin"
expect "an assembler that checked nothing: the release says so" \
  grep -q '^held back: the web-zip of web, whose assembler ran no check of its own' "$work/out"
: > "$state/silent"

release --skip-checks
expect "--skip-checks: exit code 0" grep -qx 0 "$work/rc"
expect "--skip-checks: no platform check" bash -c "! grep -q '^platform-test.sh' '$calls'"
expect "--skip-checks: the assemblers are told" grep -q '^artefact-deb.sh good .* --skip-checks' "$calls"
expect "--skip-checks: each artefact says it is unchecked" \
  grep -qx 'deb-good.bin: shipped; good: unchecked; its own checks skipped' "$work/out"

echo "$failures failed"
[ "$failures" -eq 0 ]
