#!/usr/bin/env bash
# The frame check against the reading of the same answer, per logic: the edges shape of
# bench/reading.sh (10^7 edges between random worlds of 10^4, which every logic but K fails at
# once) and the clusters shape (10^7 edges in ten clusters of 10^3 worlds, an equivalence
# relation that every check goes through to its end). Each row is the median over RUNS runs of
# one process that reads the answer, then checks it once per logic; all processors, then one
# (taskset), as a competition runner gives a run.
#   bench/frame.sh [WORK_DIRECTORY] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-${TMPDIR:-/tmp}/modalcheck-bench}
runs=${2:-5}
mkdir -p "$work"
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target bench_generate bench_frame >/dev/null
for shape in edges clusters; do
    [ -s "$work/$shape.sol" ] || "$build/bench/bench_generate" "$shape" "$work"
done
logics=(K KD KT KB K4 K5 KD45 S4 S5)
echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) threads"
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for pin in "" "taskset -c 0"; do
    echo
    echo "${pin:-all processors}"
    printf '%-9s %-5s %9s %9s %7s  %s\n' shape logic check reading ratio "first violation"
    for shape in edges clusters; do
        out=$(mktemp)
        for _ in $(seq "$runs"); do $pin "$build/bench/bench_frame" "$work/$shape.sol" "${logics[@]}"; done >"$out"
        for logic in "${logics[@]}"; do
            rows=$(awk -F'\t' -v l="$logic" '$1 == l' "$out")
            check=$(echo "$rows" | awk -F'\t' '{ print $2 }' | median)
            reading=$(echo "$rows" | awk -F'\t' '{ print $3 }' | median)
            ratio=$(echo "$rows" | awk -F'\t' '{ print $4 }' | median)
            violation=$(echo "$rows" | head -1 | awk -F'\t' '{ print $5 }')
            printf '%-9s %-5s %9s %9s %7s  %s\n' "$shape" "$logic" "$check" "$reading" "$ratio" "$violation"
        done
        rm -f "$out"
    done
done
