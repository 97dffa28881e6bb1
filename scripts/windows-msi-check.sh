#!/usr/bin/env bash
# The Windows installer (scripts/windows-msi.sh) as a user meets it, under Wine
# in a fresh prefix: msiexec /i installs it quietly; zentob.exe, found on the
# PATH from another folder, runs the sweep, whose digests must be those of
# tests/data/session-digests.sha256, and reports with the text of the
# installed message file that the variable \vexlon.err names; msiexec /x
# uninstalls it, after which no file, no PATH entry and no variable is left.
#
#   scripts/windows-msi-check.sh [--arch x86_64|i686]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/windows-arch.sh
. scripts/windows-arch.sh
windows_arch "$0" "$@"
msi=$root/$folder/zentob-windows.msi native=$root/build/release/zentob
[ -f "$msi" ] || { echo "windows-msi-check: no $msi (scripts/windows-msi.sh --arch $arch)" >&2; exit 1; }
[ -x "$native" ] || { echo "windows-msi-check: no $native (make)" >&2; exit 1; }
fail() { echo "windows-msi-check ($arch): $*" >&2; exit 1; }

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
wine=/usr/lib/wine/wine64
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
# The prefix's services first, their streams on /dev/null, so that none holds
# a pipe of ours open.
"$wine" cmd /c exit < /dev/null > /dev/null 2>&1
# A 64-bit prefix puts a 32-bit installer's files in Program Files (x86).
if [ "$arch" = x86_64 ]; then program_files='Program Files'; else program_files='Program Files (x86)'; fi
installed="$WINEPREFIX/drive_c/$program_files/zentob" install_folder="C:\\$program_files\\zentob"
environment_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
# The value of a variable of the system's environment, empty when there is none.
system_variable() {
  "$wine" reg query "$environment_key" /v "$1" < /dev/null 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *[^ ].* REG_[A-Z_]* *//p" || true
}
# Whether the system's PATH holds the installed folder (with or without its final backslash).
on_path() {
  local path
  path=";$(system_variable PATH);"
  [[ $path == *";$install_folder;"* || $path == *";$install_folder\\;"* ]]
}
# A command in cmd, in the folder $work/elsewhere, which holds no zentob.exe.
mkdir -p "$work/elsewhere"
in_cmd() { (cd "$work/elsewhere" && "$wine" cmd /c "$1"); }

echo "== msiexec /i ${msi#"$root"/} /qn"
"$wine" msiexec /i "Z:${msi//\//\\}" /qn < /dev/null
wineserver -w
for file in zentob.exe vexlon.err zentob.txt README.txt LICENSE; do
  [ -f "$installed/$file" ] || fail "the installer put no $file in $installed"
done
[ "$(system_variable '\vexlon.err')" = "$install_folder\\vexlon.err" ] ||
  fail "the variable \\vexlon.err is '$(system_variable '\vexlon.err')', not $install_folder\\vexlon.err"
on_path || fail "the PATH does not hold $install_folder: $(system_variable PATH)"
printf 'installed: %s, %s=%s, on the PATH\n' "$installed" '\vexlon.err' "$(system_variable '\vexlon.err')"

echo "== the sweep by zentob.exe from the PATH"
scripts/every-choice-session.sh > "$work/sweep.in"
# A message file that does not exist, as the kept digests were taken with.
set +e
in_cmd 'set \vexlon.err=C:\nonexistent\vexlon.err&& zentob.exe' < "$work/sweep.in" > "$work/sweep.out" 2> "$work/sweep.err"
echo $? >> "$work/sweep.err"
set -e
(cd "$work" && grep -E '  sweep\.(in|out|err)$' "$root/tests/data/session-digests.sha256" | sha256sum -c --strict) ||
  fail "the sweep's bytes differ from tests/data/session-digests.sha256"

echo "== a report with the installed message file's text"
set +e
in_cmd 'zentob.exe' < /dev/null > "$work/report.out" 2> "$work/report.err"; echo $? >> "$work/report.err"
env "\\vexlon.err=$root/share/vexlon.err" "$native" < /dev/null > "$work/native.out" 2> "$work/native.err"; echo $? >> "$work/native.err"
set -e
if ! cmp "$work/native.out" "$work/report.out" || ! cmp "$work/native.err" "$work/report.err"; then
  fail "the end of input with the installed message file differs from the native build's with share/vexlon.err"
fi
[ "$(wc -l < "$work/report.err")" -ge 3 ] || fail "the report has no text line from the message file"

echo "== msiexec /x ${msi#"$root"/} /qn"
"$wine" msiexec /x "Z:${msi//\//\\}" /qn < /dev/null
wineserver -w
[ ! -e "$installed" ] || fail "left behind: $(find "$installed" | tr '\n' ' ')"
[ -z "$(system_variable '\vexlon.err')" ] || fail "the variable \\vexlon.err is left: $(system_variable '\vexlon.err')"
! on_path || fail "the PATH still holds $install_folder"
echo "${msi#"$root"/}: installs, runs from the PATH with the native bytes, uninstalls without a trace"
