#!/usr/bin/env bash
# build/npm/zentob-VERSION.tgz, the npm package (npm pack, not published): the
# launcher of packaging/npm (bin/zentob, lib/), build/wasm/zentob.wasm (make
# wasm), the message file, the manual page rendered for it (make), LICENSE and
# the package's README. Its package.json is packaging/npm/package.json with the
# version of VERSION, the version's one home. scripts/npm-check.sh checks it.
#
#   scripts/npm-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(head -1 VERSION)
module=build/wasm/zentob.wasm manual=build/release/package/zentob.1
[ -f "$module" ] || { echo "npm-package: no $module (make wasm)" >&2; exit 1; }
[ -f "$manual" ] || { echo "npm-package: no $manual (make)" >&2; exit 1; }
stage=build/npm/package
rm -rf build/npm
mkdir -p "$stage/man"
cp -R packaging/npm/bin packaging/npm/lib packaging/npm/README.md "$stage/"
cp "$module" share/vexlon.err LICENSE "$stage/"
# The manual page as the npm package has it (register N: its own message file).
sed '1a .nr N 1' "$manual" > "$stage/man/zentob.1"
VERSION_OF_RELEASE=$version node -e '
  const fs = require("node:fs");
  const description = JSON.parse(fs.readFileSync("packaging/npm/package.json", "utf8"));
  const withVersion = { name: description.name, version: process.env.VERSION_OF_RELEASE, ...description };
  fs.writeFileSync(process.argv[1], JSON.stringify(withVersion, null, 2) + "\n");' "$stage/package.json"
# The same bytes from every build of a commit, whatever the umask: fixed modes
# here; npm pack gives every member one fixed time, in an order of its own.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage/bin/zentob"
(cd build/npm && npm pack --silent ./package > /dev/null)
[ -f "build/npm/zentob-$version.tgz" ] || { echo "npm-package: npm pack made no zentob-$version.tgz" >&2; exit 1; }
tar -tzf "build/npm/zentob-$version.tgz"
echo "build/npm/zentob-$version.tgz"
