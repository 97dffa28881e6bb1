#!/usr/bin/env bash
# build/windows/zentob-windows.zip (build/windows-i686/ for 32-bit Windows):
# zentob.exe (make windows, checked by scripts/check-windows-hardening.sh),
# its message file vexlon.err, the manual rendered for Windows as text
# (zentob.txt), the README for Windows (packaging/windows/README.txt) and
# LICENSE, in one folder "zentob" with CR LF line ends for the text. Then the zip
# is unpacked in a folder of its own and its zentob.exe run from there under
# Wine, with the message file of the zip, and compared with the native release
# build (make).
#
#   scripts/windows-package.sh [--arch x86_64|i686] [--no-run]
#       --no-run makes the zip only (make reproducible-check compares bytes)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/reproducible-zip.sh
. scripts/reproducible-zip.sh
arch=x86_64 run_it=1
while [ $# -gt 0 ]; do
  case $1 in
    --arch) arch=${2:?}; shift 2 ;;
    --no-run) run_it=0; shift ;;
    *) echo "usage: $0 [--arch x86_64|i686] [--no-run]" >&2; exit 2 ;;
  esac
done
grep -qx "windows-$arch" <<< "$(scripts/platforms.sh names windows)" ||
  { echo "windows-package: unknown architecture '$arch' (x86_64 or i686)" >&2; exit 2; }
folder=$(scripts/platforms.sh field "windows-$arch" BUILD_DIR) loader=$(scripts/platforms.sh field "windows-$arch" RUNNER)
scripts/install-deps.sh windows
exe=$folder/zentob.exe native=build/release/zentob
[ -f "$exe" ] || { echo "windows-package: no $exe (make windows ARCH=$arch)" >&2; exit 1; }
[ -x "$native" ] || { echo "windows-package: no $native (make)" >&2; exit 1; }

manual=build/release/package/zentob.1
[ -f "$manual" ] || { echo "windows-package: no $manual (make)" >&2; exit 1; }

scripts/check-windows-hardening.sh "$exe"

package=$folder/package zip=$root/$folder/zentob-windows.zip
rm -rf "$package" "$zip"
mkdir -p "$package/zentob"
cp "$exe" share/vexlon.err "$package/zentob/"
sed 's/$/\r/' packaging/windows/README.txt > "$package/zentob/README.txt"
sed 's/$/\r/' LICENSE > "$package/zentob/LICENSE"
# The manual as Windows has it (register W: cmd, set, the zip's folder), in
# plain ASCII whatever the builder's locale, which a Windows console's type
# shows as it is.
LC_ALL=C groff -man -Tascii -rW1 -rLL=78n "$manual" 2>/dev/null | col -bx | sed 's/$/\r/' > "$package/zentob/zentob.txt"
grep -q 'set \\vexlon.err=' "$package/zentob/zentob.txt" || { echo "windows-package: the manual is not the Windows one" >&2; exit 1; }
grep -q 'zentob' "$package/zentob/zentob.txt" || { echo "windows-package: the manual did not render" >&2; exit 1; }
if LC_ALL=C grep -q '[^[:print:][:space:]]' "$package/zentob/zentob.txt"; then
  echo "windows-package: the manual text is not plain ASCII" >&2; exit 1
fi
reproducible_zip "$package" zentob "$zip"
unzip -l "$zip"
scripts/check-archive-contents.sh "$zip"
[ $run_it -eq 1 ] || exit 0

# The zip's program, run from where it was unpacked, against the native build.
elsewhere=$(mktemp -d)
export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
trap 'rm -rf "$elsewhere"; wineserver -k 2>/dev/null || true' EXIT
# A new prefix is set up first, so that Wine's own set-up messages are not
# taken for the program's standard error.
/usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1
unzip -q "$zip" -d "$elsewhere"
for input in '3\r\n2\r\n0\r\n' '1\r\n'; do
  for build in native windows; do
    if [ $build = native ]; then run=("$root/$native"); else run=("$loader" zentob.exe); fi
    # shellcheck disable=SC2059
    (cd "$elsewhere/zentob" && printf "$input" |
      env "\\vexlon.err=$elsewhere/zentob/vexlon.err" "${run[@]}" > "$elsewhere/$build.out" 2> "$elsewhere/$build.err"
      echo $? > "$elsewhere/$build.rc") || true
  done
  for part in out err rc; do
    cmp "$elsewhere/native.$part" "$elsewhere/windows.$part" || { echo "windows-package: $part differs" >&2; exit 1; }
  done
done
# The report of the last session carries its text from the zip's message file.
if ! grep -q 'Error number -1' "$elsewhere/windows.err" || [ "$(wc -l < "$elsewhere/windows.err")" -lt 3 ]; then
  echo "windows-package: the zip's message file was not read" >&2; exit 1
fi
echo "${zip#"$root"/}: its zentob.exe runs from another folder like the native build"
