#!/usr/bin/env bash
# Benchmarks of the release build (the bench preset), on the sweep session of
# scripts/every-choice-session.sh (every choice 1 to 3 with every operand -9 to
# 99, then 0) and on the pi^-9 session (the longest table):
#   1. instructions per row (callgrind, the whole process, start-up included)
#   2. the sweep against zentob_replay issuing its write requests alone,
#      standard output to /dev/null, in PAIRS alternating pairs (default 31)
#   3. the pi^-9 search with its formatting in memory (Google Benchmark)
#   4. start-up: time to the first output byte against a static one-write program
#   5. the WASI module (the wasm preset): its size, plain and gzipped, and the
#      sweep under Node against the native release build, WASM_RUNS runs each
#      (default 15), the module's program time alone, standard output to /dev/null,
#      and against its write requests replayed through the same WASI host
#      (bench/wasm/replay_play.cpp)
#   6. with KERNELS=1, every Google Benchmark kernel
#   7. the page in headless Chromium: menu ready, transfer, the sweep's
#      screen and program time, Lighthouse (scripts/web-bench.sh)
set -euo pipefail

cd "$(dirname "$0")/.."
./scripts/install-deps.sh bench wasm
PAIRS=${PAIRS:-31}
WASM_RUNS=${WASM_RUNS:-15}
KERNELS=${KERNELS:-0}

cmake --preset bench > /dev/null
cmake --build --preset bench

BUILD=build/bench
ZENTOB=$BUILD/zentob
REPLAY=$BUILD/bench/replay/zentob_replay
HELLO=$BUILD/bench/replay/zentob_hello
WORK=$BUILD/session
mkdir -p "$WORK"
# The message file is looked up only on a failure (the square roots of
# negative operands); a path that does not exist keeps the runs independent
# of whatever /vexlon.err holds.
# (A name no shell can export: every run goes through env.)
MESSAGES='\vexlon.err=/nonexistent/vexlon.err'

echo
echo "== machine"
echo "nproc: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -m1 'model name' /proc/cpuinfo | sed 's/.*: /cpu: /'

SWEEP=$WORK/sweep.in
PI9=$WORK/pi-9.in
./scripts/every-choice-session.sh > "$SWEEP"
printf '1\r\n-9\r\n0\r\n' > "$PI9"
printf '0\r\n' > "$WORK/exit.in"
rows_of() { grep -acE '^ +-?[0-9]+ +-?[0-9]+ ' "$1" || true; }

echo
echo "== instructions (callgrind, whole process)"
instructions() {  # name input: prints the instruction count, keeps the profile
    env "$MESSAGES" valgrind --tool=callgrind --callgrind-out-file="$WORK/$1.callgrind" "$ZENTOB" < "$2" \
        > "$WORK/$1.out" 2> "$WORK/$1.valgrind"
    sed -n 's/^==[0-9]*== Collected : //p' "$WORK/$1.valgrind"
}
for session in sweep pi-9; do
    input=$SWEEP
    [[ $session == pi-9 ]] && input=$PI9
    total=$(instructions "$session" "$input")
    rows=$(rows_of "$WORK/$session.out")
    awk -v n="$session" -v t="$total" -v r="$rows" \
        'BEGIN { printf "%s: %d instructions, %d rows: %.0f instructions per row\n", n, t, r, t / r }'
done
echo "exit at once: $(instructions exit "$WORK/exit.in") instructions"
echo "where they go: callgrind_annotate --inclusive=yes $WORK/sweep.callgrind"

echo
echo "== the sweep against the replay of its write requests, stdout to /dev/null"
env "$MESSAGES" strace -e trace=write -xx -s 100000 -o "$WORK/sweep.strace" "$ZENTOB" < "$SWEEP" > "$WORK/traced.out" 2> "$WORK/traced.err"
"$REPLAY" capture "$WORK/sweep.strace" "$WORK/sweep.wlog"
env "$MESSAGES" "$ZENTOB" < "$SWEEP" > "$WORK/direct.out" 2> "$WORK/direct.err"
"$REPLAY" play "$WORK/sweep.wlog" > "$WORK/replay.out" 2> "$WORK/replay.err"
for stream in out err; do
    cmp -s "$WORK/direct.$stream" "$WORK/replay.$stream" || { echo "replay differs from the session on std$stream" >&2; exit 1; }
    cmp -s "$WORK/direct.$stream" "$WORK/traced.$stream" || { echo "the traced session differs on std$stream" >&2; exit 1; }
done
echo "replay output identical to the session's; $(rows_of "$WORK/direct.out") table rows"
env "$MESSAGES" "$REPLAY" pairs "$PAIRS" "$ZENTOB" "$SWEEP" "$WORK/sweep.wlog"

echo
echo "== the pi^-9 search with its formatting, in memory"
"$BUILD/bench/search_bench" --benchmark_filter='BM_searchPiMinus9(Formatted|WalkOnly)' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true 2> /dev/null

echo
echo "== start-up: time to the first byte on standard output (a pipe)"
printf 'zentob: '
env "$MESSAGES" "$REPLAY" first-byte 300 "$ZENTOB" < /dev/null 2> /dev/null
printf 'hello:  '
"$REPLAY" first-byte 300 "$HELLO" < /dev/null 2> /dev/null

echo
echo "== the WASI module under Node"
cmake --preset wasm > /dev/null
cmake --build --preset wasm > /dev/null
MODULE=build/wasm/zentob.wasm
# The replay's play built for WASI (bench/wasm/replay_play.cpp): the same write
# requests issued through the same WASI host, the floor of the module's sweep
# there. It must write what the module writes.
PLAY=build/wasm/zentob_replay_play.wasm
clang++-14 --target=wasm32-wasi -O3 -Wall -Wextra -Werror -fno-exceptions -I bench/replay bench/wasm/replay_play.cpp bench/replay/play.cpp -o "$PLAY"
node --no-warnings scripts/wasi-launcher.mjs "$PLAY" < "$WORK/sweep.wlog" > "$WORK/wasm-replay.out" 2> "$WORK/wasm-replay.err"
env "$MESSAGES" node --no-warnings scripts/wasi-launcher.mjs "$MODULE" < "$SWEEP" > "$WORK/wasm-direct.out" 2> "$WORK/wasm-direct.err"
for stream in out err; do
    cmp -s "$WORK/wasm-direct.$stream" "$WORK/wasm-replay.$stream" || { echo "the WASI replay differs from the module on std$stream" >&2; exit 1; }
done
awk -v plain="$(stat -c %s "$MODULE")" -v packed="$(gzip -9 -n -c "$MODULE" | wc -c)" 'BEGIN {
    printf "size: %d bytes (%.1f KiB; at most 160: %s), gzipped %d bytes (%.1f KiB; at most 64: %s)\n",
        plain, plain / 1024, plain <= 160 * 1024 ? "met" : "NOT MET", packed, packed / 1024, packed <= 64 * 1024 ? "met" : "NOT MET" }'
# The program alone on both sides, in rounds that take one run of each, so
# that both see the same load. Native: fork to exit of the release build
# less that of zentob_hello (one write request, also static), by bash's clock,
# both through env as every run here.
# The module: from its entry to its exit, Node started and the module compiled,
# each run in a fresh Node process (bench/wasm/sweep_time.mjs).
milliseconds_of() {  # input command...: fork to exit, in milliseconds, output to /dev/null
    local input=$1 started=$EPOCHREALTIME
    shift
    "$@" < "$input" > /dev/null 2>&1
    awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: > "$WORK/native-sweep.ms"; : > "$WORK/hello.ms"; : > "$WORK/wasm-sweep.ms"; : > "$WORK/wasm-replay.ms"
for _ in $(seq "$WASM_RUNS"); do
    milliseconds_of /dev/null env "$MESSAGES" "$HELLO" >> "$WORK/hello.ms"
    milliseconds_of "$SWEEP" env "$MESSAGES" "$ZENTOB" >> "$WORK/native-sweep.ms"
    node --no-warnings bench/wasm/sweep_time.mjs "$MODULE" "$SWEEP" >> "$WORK/wasm-sweep.ms"
    node --no-warnings bench/wasm/sweep_time.mjs "$PLAY" "$WORK/sweep.wlog" >> "$WORK/wasm-replay.ms"
done
awk -v n="$(median < "$WORK/native-sweep.ms")" -v h="$(median < "$WORK/hello.ms")" \
    -v w="$(median < "$WORK/wasm-sweep.ms")" -v runs="$WASM_RUNS" 'BEGIN {
    printf "sweep, medians of %d rounds: native %.1f ms less the hello'"'"'s %.1f ms, module under Node %.1f ms: %.2f times (at most 2.5: %s)\n",
        runs, n, h, w, w / (n - h), w / (n - h) <= 2.5 ? "met" : "NOT MET" }'
awk -v w="$(median < "$WORK/wasm-sweep.ms")" -v r="$(median < "$WORK/wasm-replay.ms")" 'BEGIN {
    printf "sweep under Node, medians: module %.1f ms, its write requests replayed through the same host %.1f ms: %.2f times (at most 1.10: %s)\n",
        w, r, w / r, w / r <= 1.10 ? "met" : "NOT MET" }'

if [[ $KERNELS != 0 ]]; then
    echo
    echo "== kernels"
    for kernel in "$BUILD"/bench/*_bench; do
        echo "-- $(basename "$kernel")"
        "$kernel" --benchmark_counters_tabular=true 2> /dev/null
    done
fi

echo
echo "== the page in headless Chromium (scripts/web-bench.sh)"
./scripts/web-bench.sh
