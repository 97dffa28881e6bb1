# shellcheck shell=bash
# Sourced by the installer's scripts (scripts/windows-msi.sh and
# scripts/windows-msi-check.sh), whose one option is the Windows architecture:
#
#   windows_arch SCRIPT_NAME "$@"   sets arch (default x86_64) and folder, the
#                                   row's build folder in cmake/platforms.cmake
windows_arch() {
  local name=$1
  shift
  arch=x86_64
  case ${1:-} in
    --arch) arch=${2:?} ;;
    "") ;;
    *) echo "usage: $name [--arch x86_64|i686]" >&2; exit 2 ;;
  esac
  folder=$(scripts/platforms.sh field "windows-$arch" BUILD_DIR 2>/dev/null) || folder=""
  [ -n "$folder" ] || { echo "${name##*/}: unknown architecture '$arch' (x86_64 or i686)" >&2; exit 2; }
}
