#!/usr/bin/env bash
# build/windows/zentob-windows.msi (build/windows-i686/ for 32-bit Windows):
# the installer of the files of that architecture's zip (scripts/windows-package.sh,
# which must have run), built by wixl (msitools) from packaging/windows/zentob.wxs.
# Its codes are derived from fixed names, so that every build of a version
# gives the same installer: the upgrade code and the component's GUID from the
# architecture alone (they stay the same across versions, as Windows Installer
# asks), the product code from the architecture and the version.
# scripts/windows-msi-check.sh installs it under Wine.
#
#   scripts/windows-msi.sh [--arch x86_64|i686]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/windows-arch.sh
. scripts/windows-arch.sh
windows_arch "$0" "$@"
zip=$folder/zentob-windows.zip
[ -f "$zip" ] || { echo "windows-msi: no $zip (scripts/windows-package.sh --arch $arch)" >&2; exit 1; }
scripts/install-deps.sh windows
version=$(head -1 VERSION)

# A name-based GUID (the layout of RFC 4122's version 5, from SHA-1) for NAME.
guid_of() {
  local hash
  hash=$(printf 'zentob installer: %s' "$1" | sha1sum)
  printf '%s-%s-5%s-%x%s-%s\n' "${hash:0:8}" "${hash:8:4}" "${hash:13:3}" $(( (0x${hash:16:1} & 3) | 8 )) \
    "${hash:17:3}" "${hash:20:12}" | tr a-f A-F
}

files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
# wixl and msibuild date the installer by the clock, which faketime sets to
# the commit's time (SOURCE_DATE_EPOCH when set); the cabinet dates each file
# by its time, the same one, as UTC whatever the builder's time zone.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
at_epoch=(faketime -f "@$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')")
unzip -q "$zip" -d "$files"
# wixl takes each File's Source from the folder of the .wxs.
cp packaging/windows/zentob.wxs "$files/zentob/"
if [ "$arch" = x86_64 ]; then
  wixl_arch=(-a x64 -D Win64=yes -D ProgramFiles=ProgramFiles64Folder)
else
  wixl_arch=(-a x86 -D Win64=no -D ProgramFiles=ProgramFilesFolder)
fi
msi=$folder/zentob-windows.msi
rm -f "$msi"
find "$files" -exec touch -d "@$epoch" {} +
TZ=UTC "${at_epoch[@]}" wixl "${wixl_arch[@]}" \
  -D "Version=$version" \
  -D "UpgradeCode=$(guid_of "$arch upgrade")" -D "ComponentGuid=$(guid_of "$arch program component")" \
  -D "ProductCode=$(guid_of "$arch $version product")" -D "PackageCode=$(guid_of "$arch $version package")" \
  -o "$msi" "$files/zentob/zentob.wxs"

# wixl writes no Environment table: the PATH entry and the variable are added
# to the installer's database here, with the actions that write them on
# install and remove them on uninstall. "=-*" in a name: set on install,
# removed on uninstall, the system's variable; "[~];" appends to the PATH.
{
  printf 'Environment\tName\tValue\tComponent_\r\ns72\tl255\tL255\ts72\r\nEnvironment\tEnvironment\r\n'
  printf 'SearchPath\t=-*PATH\t[~];[INSTALLDIR]\tProgram\r\n'
  printf 'MessageFileVariable\t=-*\\vexlon.err\t[INSTALLDIR]vexlon.err\tProgram\r\n'
} > "$files/Environment.idt"
msiinfo export "$msi" InstallExecuteSequence > "$files/InstallExecuteSequence.idt"
printf '%s\t\t%s\r\n' RemoveEnvironmentStrings 3300 WriteEnvironmentStrings 5200 >> "$files/InstallExecuteSequence.idt"
# msibuild gives the changed database a new package code: the derived one again.
if [ "$arch" = x86_64 ]; then template='x64;1033'; else template='Intel;1033'; fi
TZ=UTC "${at_epoch[@]}" msibuild "$msi" -i "$files/Environment.idt" -i "$files/InstallExecuteSequence.idt" \
  -s "$(msiinfo suminfo "$msi" | sed -n 's/^Subject: //p')" zentob "$template" "{$(guid_of "$arch $version package")}"
echo "$msi"
