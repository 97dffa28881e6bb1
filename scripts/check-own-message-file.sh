#!/usr/bin/env bash
# Checks that an installed form of zentob finds its own message file when no
# variable names one: the report of a negative square root run with nothing
# set must be the one given with the variable naming MESSAGE_FILE, and must
# differ from the one without any file.
#
#   scripts/check-own-message-file.sh EXECUTABLE MESSAGE_FILE [RUNNER...]
#
# EXECUTABLE and MESSAGE_FILE are paths as the RUNNER (chroot ROOT, say) sees
# them. A /vexlon.err where the executable runs would be read first: the check
# then fails, saying so.
set -euo pipefail
executable=${1:?usage: check-own-message-file.sh EXECUTABLE MESSAGE_FILE [RUNNER...]}
message_file=${2:?usage: check-own-message-file.sh EXECUTABLE MESSAGE_FILE [RUNNER...]}
shift 2
report() {  # variable settings...: standard error of the negative square root
  { printf '3\r\n-4\r\n0\r\n' | env -i "$@" "${runner[@]}" "$executable" > /dev/null; } 2>&1
}
runner=("$@")
own=$(report)
named=$(report "\\vexlon.err=$message_file")
none=$(report '\vexlon.err=/nonexistent/zentob-tests/vexlon.err')
if [ "$own" = "$none" ]; then
  echo "check-own-message-file: $executable shows no text with nothing set" >&2
  exit 1
fi
if [ "$own" != "$named" ]; then
  echo "check-own-message-file: $executable does not read $message_file with nothing set (is there a /vexlon.err?)" >&2
  exit 1
fi
echo "check-own-message-file: $executable reads $message_file when nothing names one"
