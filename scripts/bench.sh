#!/usr/bin/env bash
# Benchmarks of the release build (the bench preset):
#   1. the Google Benchmark kernels in build/bench/bench/
#   2. a whole session (every choice 1 to 3 with every operand -9 to 99, then 0)
#      against zentob_replay issuing the same write requests alone, with
#      standard output to /dev/null and to a pipe; the ratio of the medians
#   3. start-up: time to the first output byte against a one-write program
#   4. instruction counts of the pi^-9 session under callgrind
# RUNS (default 20, at least 10) sets the hyperfine runs per command;
# KERNELS=0 skips step 1.
set -euo pipefail

cd "$(dirname "$0")/.."
RUNS=${RUNS:-20}
KERNELS=${KERNELS:-1}
if ((RUNS < 10)); then
    echo "RUNS must be at least 10" >&2
    exit 2
fi

for tool in hyperfine strace valgrind callgrind_annotate; do
    command -v "$tool" > /dev/null || { echo "bench.sh: $tool is missing" >&2; exit 2; }
done

cmake --preset bench > /dev/null
cmake --build --preset bench

BUILD=build/bench
ZENTOB=$BUILD/zentob
REPLAY=$BUILD/tools/replay/zentob_replay
HELLO=$BUILD/tools/replay/zentob_hello
WORK=$BUILD/session
mkdir -p "$WORK"
# The message file is looked up only on a failure; a path that does not exist
# keeps the runs independent of whatever /vexlon.err holds.
MESSAGES='\vexlon.err=/nonexistent/vexlon.err'
ENV="env '$MESSAGES'"

echo
echo "== machine"
echo "nproc: $(nproc)"
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: /cpu: /'

if [[ $KERNELS != 0 ]]; then
    echo
    echo "== kernels"
    for kernel in "$BUILD"/bench/*_bench; do
        echo "-- $(basename "$kernel")"
        "$kernel" --benchmark_counters_tabular=true 2> /dev/null
    done
fi

# Every menu choice with every operand a two-column field holds, lines ending CR LF.
SESSION_IN=$WORK/all-choices.in
{
    for choice in 1 2 3; do
        for operand in $(seq -9 99); do printf '%s\r\n%s\r\n' "$choice" "$operand"; done
    done
    printf '0\r\n'
} > "$SESSION_IN"

echo
echo "== whole session: capture"
env "$MESSAGES" strace -e trace=write -xx -s 100000 -o "$WORK/all-choices.strace" \
    "$ZENTOB" < "$SESSION_IN" > "$WORK/all-choices.out" 2> "$WORK/all-choices.err"
"$REPLAY" capture "$WORK/all-choices.strace" "$WORK/all-choices.wlog"
env "$MESSAGES" "$ZENTOB" < "$SESSION_IN" > "$WORK/direct.out" 2> "$WORK/direct.err"
"$REPLAY" play "$WORK/all-choices.wlog" > "$WORK/replay.out" 2> "$WORK/replay.err"
for stream in out err; do
    cmp -s "$WORK/direct.$stream" "$WORK/replay.$stream" || { echo "replay differs from the session on std$stream" >&2; exit 1; }
    cmp -s "$WORK/direct.$stream" "$WORK/all-choices.$stream" || { echo "the traced session differs on std$stream" >&2; exit 1; }
done
rows=$(grep -acE '^ +-?[0-9]+ +-?[0-9]+ ' "$WORK/direct.out" || true)
echo "replay output identical to the session's; $rows table rows"

# Median of the first command over the median of the second, from hyperfine's CSV.
median_ratio() {
    awk -F, 'NR == 2 { a = $4 } NR == 3 { b = $4 } END { printf "session %.2f ms, replay %.2f ms, ratio %.3f\n", a * 1000, b * 1000, a / b }' "$1"
}

compare() {
    local name=$1 sink=$2
    echo
    echo "== whole session vs replay, stdout $name ($RUNS runs each)"
    hyperfine --style basic --warmup 3 --runs "$RUNS" --export-csv "$WORK/$name.csv" \
        --command-name session "$ENV $ZENTOB < $SESSION_IN 2> /dev/null $sink" \
        --command-name replay "$ENV $REPLAY play $WORK/all-choices.wlog 2> /dev/null $sink"
    echo "median ($name): $(median_ratio "$WORK/$name.csv")"
}
compare devnull '> /dev/null'
compare pipe '| cat > /dev/null'

echo
echo "== start-up: time to the first byte on standard output (a pipe)"
printf 'zentob: '
env "$MESSAGES" "$REPLAY" first-byte 300 "$ZENTOB" < /dev/null 2> /dev/null
printf 'hello:  '
env "$MESSAGES" "$REPLAY" first-byte 300 "$HELLO" < /dev/null 2> /dev/null
printf '0\r\n' > "$WORK/exit.in"
hyperfine --style basic --warmup 5 --runs "$((RUNS * 5))" --export-csv "$WORK/startup.csv" \
    --command-name zentob-menu-then-0 "$ENV $ZENTOB < $WORK/exit.in > /dev/null" \
    --command-name hello "$HELLO > /dev/null"
echo "median (whole run): $(median_ratio "$WORK/startup.csv" | sed 's/session/zentob/; s/replay/hello/')"

echo
echo "== instructions (callgrind), the pi^-9 session"
printf '1\r\n-9\r\n0\r\n' > "$WORK/pi-9.in"
instructions() {
    env "$MESSAGES" valgrind --tool=callgrind --callgrind-out-file="$WORK/$1.callgrind" \
        "$ZENTOB" < "$2" > "$WORK/$1.out" 2> "$WORK/$1.valgrind"
    sed -n 's/^==[0-9]*== Collected : //p' "$WORK/$1.valgrind"
}
total=$(instructions pi-9 "$WORK/pi-9.in")
baseline=$(instructions exit "$WORK/exit.in")
pi_rows=$(grep -acE '^ +-?[0-9]+ +-?[0-9]+ ' "$WORK/pi-9.out" || true)
steps=$("$BUILD/bench/search_bench" --benchmark_filter=BM_searchPiMinus9WalkOnly --benchmark_min_time=0.01 \
    --benchmark_format=json 2> /dev/null | jq '.benchmarks[0].search_iterations')
awk -v t="$total" -v b="$baseline" -v r="$pi_rows" -v s="$steps" 'BEGIN {
    printf "rows %d, search iterations %d\n", r, s
    printf "whole run %d instructions: %.0f per row, %.0f per iteration\n", t, t / r, t / s
    printf "less the run that exits at once (%d): %.0f per row, %.0f per iteration\n", b, (t - b) / r, (t - b) / s
}'
echo "where they go: callgrind_annotate $WORK/pi-9.callgrind"
