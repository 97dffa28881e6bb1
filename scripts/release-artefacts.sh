# shellcheck shell=bash
# Sourced by scripts/release.sh and scripts/reproducible-check.sh: what a
# release consists of and how each of its builds is configured.

# The release's version: the first line of VERSION, its one home.
release_version() { head -1 VERSION; }

# shellcheck source=scripts/architectures.sh
. scripts/architectures.sh

# The Debian architectures a release packages: the host's (amd64, built
# natively) and every one that make cross-test checks.
release_debian_arches() { printf '%s\n' amd64 "${all_arches[@]}"; }

# release_configure ARCH DIR: the release preset's build of ARCH in DIR.
release_configure() {
  local arch=$1 dir=$2 toolchain=()
  [ -n "${triple[$arch]:-}" ] && toolchain=(--toolchain "cmake/toolchains/${triple[$arch]}.cmake")
  [ -f "$dir/CMakeCache.txt" ] && toolchain=()
  cmake --preset release -B "$dir" "${toolchain[@]}"
}

# The zip that scripts/windows-package.sh makes for a Windows architecture.
release_windows_zip() { echo "${windows_folder[$1]}/zentob-windows.zip"; }
