#!/usr/bin/env bash
# Compares the reading of large answers with and without --strict: for each workload, the
# median over alternating pairs of runs of the time with --strict divided by the time without,
# and both peak memories.
#   bench/strict.sh [WORK_DIRECTORY] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-${TMPDIR:-/tmp}/modalcheck-bench}
runs=${2:-5}
build=build-bench
mkdir -p "$work"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target modalcheck bench_generate bench_measure >/dev/null
measure="$build/bench/bench_measure"
modalcheck="$build/modalcheck"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-32s %9s %9s %8s %10s %10s  %s\n' workload plain strict ratio "peak" "strict peak" verdict
for workload in worlds literals layered; do
    [ -s "$work/$workload.sol" ] || "$build/bench/bench_generate" "$workload" "$work"
    plain=() strict=() ratios=() peak=0 strictPeak=0 verdict=
    for _ in $(seq "$runs"); do
        read -r a pa _ verdict < <("$measure" "$work/$workload.sol" "$modalcheck" "$work/$workload.mod")
        read -r b pb _ strictVerdict < <("$measure" "$work/$workload.sol" "$modalcheck" --strict \
            "$work/$workload.mod")
        [ "$verdict" = "$strictVerdict" ] || { echo "verdicts differ: $verdict / $strictVerdict"; exit 1; }
        plain+=("$a") strict+=("$b") peak=$pa strictPeak=$pb
        ratios+=("$(awk -v a="$b" -v b="$a" 'BEGIN { printf "%.2f", a / b }')")
    done
    printf '%-32s %8ss %8ss %7sx %7s MB %7s MB  %s\n' "$workload" \
        "$(printf '%s\n' "${plain[@]}" | median)" "$(printf '%s\n' "${strict[@]}" | median)" \
        "$(printf '%s\n' "${ratios[@]}" | median)" $((peak / 1024)) $((strictPeak / 1024)) "$verdict"
done
