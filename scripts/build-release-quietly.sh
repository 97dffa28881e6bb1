#!/usr/bin/env bash
# Builds the release executable for `make run` without covering the screen
# before the dialogue: one line when there is something to build, nothing when
# it is up to date, and the whole build output only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
log=build/release-build.log

if [ -f build/release/build.ninja ]; then
  plan=$(cmake --build --preset release -- -n 2>&1 || true)
  case $plan in *"ninja: no work to do."*) exit 0 ;; esac
fi

echo "building zentob..." >&2
mkdir -p build
if ! { cmake --preset release && cmake --build --preset release; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "building zentob failed; the output above is also in $log" >&2
  exit 1
fi
