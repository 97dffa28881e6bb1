#!/bin/sh
# Asks the platform manifest (cmake/platforms.cmake) a question; the questions
# are listed in cmake/platform-query.cmake. For example:
#   scripts/platforms.sh names ci          the rows .ci/run checks
#   scripts/platforms.sh field arm64 TRIPLE
exec cmake -P "$(dirname "$0")/../cmake/platform-query.cmake" "$@"
