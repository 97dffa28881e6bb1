# Sourced by scripts/release.sh and scripts/reproducible-check.sh: what a
# release consists of and how each of its builds is configured.

# The release's version: the first line of VERSION, its one home.
release_version() { head -1 VERSION; }

# The Debian architectures a release packages, with the toolchain file of
# each cross build (none for the native amd64 build).
declare -A release_toolchain=(
  [amd64]=
  [arm64]=aarch64-linux-gnu
  [armel]=arm-linux-gnueabi
  [armhf]=arm-linux-gnueabihf
  [i386]=i686-linux-gnu
  [mips64el]=mips64el-linux-gnuabi64
  [ppc64el]=powerpc64le-linux-gnu
  [riscv64]=riscv64-linux-gnu
  [s390x]=s390x-linux-gnu
)
release_debian_arches() { printf '%s\n' "${!release_toolchain[@]}" | LC_ALL=C sort; }

# release_configure ARCH DIR: the release preset's build of ARCH in DIR.
release_configure() {
  local arch=$1 dir=$2 toolchain=()
  [ -n "${release_toolchain[$arch]}" ] && toolchain=(--toolchain "cmake/toolchains/${release_toolchain[$arch]}.cmake")
  [ -f "$dir/CMakeCache.txt" ] && toolchain=()
  cmake --preset release -B "$dir" "${toolchain[@]}"
}

# The zip that scripts/windows-package.sh makes for a Windows architecture.
release_windows_zip() {
  case $1 in
    x86_64) echo build/windows/zentob-windows.zip ;;
    i686) echo build/windows-i686/zentob-windows.zip ;;
  esac
}
