#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for a bounded time.
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_JOBS      targets run at the same time (default: all of them)
#   FUZZ_TARGETS   a blank-separated subset of the target names below
# The seed corpus of each target is fuzz/corpus/<corpus>/ and stays as it is;
# what a run discovers goes to fuzz/corpus-work/<target>/, crash inputs and logs
# to fuzz/corpus-work/<target>-artifacts/. Fails when any target fails.
set -euo pipefail

cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"

# target:seed corpus
all_targets=(
  fuzz_input_record_file:input_record
  fuzz_input_record_pipe:input_record
  fuzz_message_file:message_file
  fuzz_record_length_option:record_length_option
  fuzz_real_field:real_field
  fuzz_extended_x87:extended_x87
)
selected=()
for entry in "${all_targets[@]}"; do
  name="${entry%%:*}"
  if [[ -z "${FUZZ_TARGETS:-}" || " ${FUZZ_TARGETS} " == *" ${name} "* ]]; then selected+=("$entry"); fi
done
if [[ ${#selected[@]} -eq 0 ]]; then
  echo "fuzz.sh: no target matches FUZZ_TARGETS='${FUZZ_TARGETS:-}'" >&2
  exit 2
fi
jobs="${FUZZ_JOBS:-${#selected[@]}}"

./scripts/install-deps.sh fuzz

cmake --preset fuzz
cmake --build --preset fuzz

run_target() {
  local name="$1" seeds="$2"
  local work="fuzz/corpus-work/${name}"
  local artifacts="fuzz/corpus-work/${name}-artifacts"
  mkdir -p "$work" "$artifacts"
  # The input must reach standard input of the target only through its own
  # harness; libFuzzer itself never reads it.
  if "build/fuzz/fuzz/${name}" "$work" "fuzz/corpus/${seeds}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="${artifacts}/" </dev/null >"${artifacts}/log" 2>&1; then
    echo "== ${name}: $(grep -E '^#[0-9]+.*DONE' "${artifacts}/log" | tail -1)"
    grep -E '^stat::number_of_executed_units' "${artifacts}/log" || true
    return 0
  fi
  echo "== ${name}: FAILED; log and crash input in ${artifacts}/" >&2
  tail -40 "${artifacts}/log" >&2
  return 1
}

status=0
pids=()
names=()
for entry in "${selected[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  run_target "${entry%%:*}" "${entry#*:}" &
  pids+=("$!")
  names+=("${entry%%:*}")
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz.sh: ${names[$i]} failed" >&2
  fi
done
exit "$status"
