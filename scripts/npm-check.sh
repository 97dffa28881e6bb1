#!/usr/bin/env bash
# The npm package (scripts/npm-package.sh) as a user gets it: installed with
# npm install -g into a fresh prefix, its zentob run from the prefix's bin
# folder by the end-to-end tests of the host's test build (the stored session
# digests among them, terminals included; what the WASI row of
# cmake/platforms.cmake leaves out under Node left out here too), and what a
# person meets beyond those bytes (packaging/npm/check/): its own message file
# when none is named, an inherited ignored interrupt.
#
#   scripts/npm-check.sh [PACKAGE.tgz]   (default build/npm/zentob-VERSION.tgz)
set -euo pipefail
cd "$(dirname "$0")/.."
say() { printf '\n== npm: %s\n' "$*"; }
package=${1:-build/npm/zentob-$(head -1 VERSION).tgz}
[ -f "$package" ] || { echo "npm-check: no $package (scripts/npm-package.sh)" >&2; exit 1; }
package=$(realpath "$package")

say "packages"
scripts/install-deps.sh wasm test
scripts/check-archive-contents.sh "$package"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
say "npm install -g --prefix $prefix $package"
npm install -g --prefix "$prefix" --offline --no-audit --no-fund "$package"
zentob=$prefix/bin/zentob
[ -x "$zentob" ] || { echo "npm-check: the package installed no $zentob" >&2; exit 1; }
echo "node $(node --version): $zentob -> $(readlink "$zentob")"

host=$(scripts/platforms.sh field amd64 BUILD_DIR)
say "the host's test build ($host)"
[ -f "$host/CTestTestfile.cmake" ] || cmake --preset "$(scripts/platforms.sh field amd64 PRESET)"
cmake --build "$host"

say "end-to-end tests against the installed zentob"
{ read -r left_labels; read -r left_tests; } < <(scripts/platforms.sh left-out wasm32-wasi)
selection=(-L e2e)
[ -z "$left_labels" ] || selection+=(-LE "$left_labels")
[ -z "$left_tests" ] || { echo "left out under Node: $left_tests"; selection+=(-E "$left_tests"); }
ZENTOB_EXECUTABLE=$zentob ZENTOB_PLATFORM=wasm32-wasi \
  ctest --test-dir "$host" -j "$(nproc)" --timeout 900 --output-on-failure --no-tests=error "${selection[@]}"

say "its own message file, an ignored interrupt"
ZENTOB_INSTALLED=$zentob node --test packaging/npm/check/
say "PASS"
