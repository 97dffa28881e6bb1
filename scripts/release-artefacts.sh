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

# The zip that scripts/windows-package.sh makes for a Windows architecture.
release_windows_zip() { echo "${windows_folder[$1]}/zentob-windows.zip"; }
