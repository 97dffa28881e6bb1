# Sourced by scripts/release.sh and scripts/reproducible-check.sh: what a
# release consists of and how each of its builds is configured.

# The release's version: the first line of VERSION, its one home.
release_version() { head -1 VERSION; }

# The Debian architectures a release packages, with the toolchain file of
# each cross build (none for the native amd64 build).
declare -A release_toolchain=(
  [amd64]=
  [arm64]=aarch64-linux-gnu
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
