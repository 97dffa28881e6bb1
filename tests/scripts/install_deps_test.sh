#!/usr/bin/env bash
# scripts/install-deps.sh against stand-ins for apt-get, sudo, dpkg-query and
# dpkg (stand_ins.sh): its usage guard, what it says on which stream, and that
# it installs the packages of the asked rows of the manifest and no others.
#   tests/scripts/install_deps_test.sh SOURCE_DIR
set -uo pipefail
root=${1:?usage: $0 SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source-path=SCRIPTDIR source=stand_ins.sh
. "$(dirname "$0")/stand_ins.sh"

# run GROUP...: install-deps.sh with a fresh record of calls; its streams and exit code in $work.
run() {
  : > "$calls"
  "$root/scripts/install-deps.sh" "$@" > "$work/out" 2> "$work/err"
  echo $? > "$work/rc"
}
installed() { grep '^apt-get .* install ' "$calls" | sed 's/.* --no-install-recommends //' | tr ' ' '\n'; }

run
expect "with no group, exit code 2" grep -qx 2 "$work/rc"
expect "with no group, the usage on standard error" grep -q '^usage: .*GROUP' "$work/err"
expect "with no group, no package tool is called" test ! -s "$calls"

run cross armhf
expect "cross armhf: installs armhf's compiler" grep -qx g++-12-arm-linux-gnueabihf <(installed)
expect "cross armhf: installs qemu-user" grep -qx qemu-user <(installed)
expect "cross armhf: installs no other row's compiler" \
  test "$(installed | grep -c '^g++-12-.*-linux-gnu')" -eq 1
expect "cross armhf: says what it installs and that it takes a while, on standard error" \
  grep -q '^Installing: .*g++-12-arm-linux-gnueabihf.*minutes' "$work/err"
expect "cross armhf: nothing on standard output" test ! -s "$work/out"

run windows
expect "windows: adds the i386 architecture" grep -qx 'dpkg --add-architecture i386' "$calls"
expect "windows: says so on standard error" grep -q '^Adding the i386 architecture' "$work/err"
expect "windows: nothing on standard output" test ! -s "$work/out"
expect "windows: installs wine32:i386" grep -qx 'wine32:i386' <(installed)

echo i386 > "$state/foreign"
run windows
expect "windows, i386 known: does not add it again" bash -c "! grep -q -- --add-architecture '$calls'"

"$root/scripts/install-deps.sh" --list test | sort > "$state/installed"
run test
expect "everything installed: exit code 0" grep -qx 0 "$work/rc"
expect "everything installed: no apt-get" bash -c "! grep -q '^apt-get' '$calls'"
: > "$state/installed"

echo 1000 > "$state/uid"
run build
expect "not root: apt-get through sudo" grep -q '^sudo env DEBIAN_FRONTEND=noninteractive apt-get' "$calls"

echo "$failures failed"
[ "$failures" -eq 0 ]
