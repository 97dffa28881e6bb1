#!/usr/bin/env bash
# Prints the input of the sweep session on standard output: every menu choice
# 1 to 3 with every operand a two-column field holds (-9 to 99), then 0, each
# line ended by CR LF, for the benchmarks, the web tests and a run by hand.
#
# The session test's sweep (tests/harness/session_table.cpp, from the target
# table) is the home of this input; SweepScript.PrintsTheSweepSessionsInput
# holds the two alike.
#
# usage: scripts/every-choice-session.sh [CHOICE...]   (default: 1 2 3)
set -euo pipefail
choices=("$@")
[ ${#choices[@]} -gt 0 ] || choices=(1 2 3)
for choice in "${choices[@]}"; do
  for operand in $(seq -9 99); do printf '%s\r\n%s\r\n' "$choice" "$operand"; done
done
printf '0\r\n'
