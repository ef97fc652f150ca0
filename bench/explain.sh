#!/usr/bin/env bash
# What --explain costs a whole run: for every answer shape of bench/reading.sh and every
# workload of bench/evaluation.sh, the median over alternating pairs of runs of the time with
# --explain over the time without, and both peak memories; on all processors, then on one
# (taskset), as a competition runner gives a run.
#   bench/explain.sh [WORK_DIRECTORY] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-${TMPDIR:-/tmp}/modalcheck-bench}
runs=${2:-5}
build=build-bench
mkdir -p "$work/evaluation"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target modalcheck bench_generate bench_generate_evaluation \
    bench_measure >/dev/null
measure="$build/bench/bench_measure"
modalcheck="$build/modalcheck"
shapes=(short sparse shuffled mixed edges worlds literals)
for shape in "${shapes[@]}"; do
    [ -s "$work/$shape.sol" ] || "$build/bench/bench_generate" "$shape" "$work" >/dev/null
done
[ -s "$work/evaluation/shapes.txt" ] ||
    "$build/bench/bench_generate_evaluation" "$work/evaluation" >"$work/evaluation/shapes.txt"
workloads=("${shapes[@]}" $(awk '{ print "evaluation/" $1 }' "$work/evaluation/shapes.txt"))
echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) threads"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for pin in "" "taskset -c 0"; do
    echo
    echo "--explain beside the run without it, ${pin:-all processors}"
    printf '%-28s %9s %9s %7s %9s %9s %7s  %s\n' workload without with ratio "peak w/o" \
        "peak w/" ratio verdict
    for workload in "${workloads[@]}"; do
        times=() explained=() ratios=() peaks=() explainedPeaks=()
        for _ in $(seq "$runs"); do
            read -r a pa _ verdict < <($pin "$measure" "$work/$workload.sol" "$modalcheck" \
                "$work/$workload.mod")
            read -r b pb _ explainedVerdict < <($pin "$measure" "$work/$workload.sol" \
                "$modalcheck" --explain "$work/$workload.mod")
            [ "$verdict" = "$explainedVerdict" ] ||
                { echo "verdicts differ: $verdict / $explainedVerdict"; exit 1; }
            times+=("$a") explained+=("$b") peaks+=("$pa") explainedPeaks+=("$pb")
            ratios+=("$(awk -v a="$b" -v b="$a" 'BEGIN { printf "%.2f", a / b }')")
        done
        peak=$(printf '%s\n' "${peaks[@]}" | median)
        explainedPeak=$(printf '%s\n' "${explainedPeaks[@]}" | median)
        printf '%-28s %8ss %8ss %6sx %7sMB %7sMB %6sx  %s\n' "$(basename "$workload")" \
            "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${explained[@]}" | median)" \
            "$(printf '%s\n' "${ratios[@]}" | median)" $((peak / 1024)) $((explainedPeak / 1024)) \
            "$(awk -v a="$explainedPeak" -v b="$peak" 'BEGIN { printf "%.2f", a / b }')" \
            "${verdict:0:40}"
    done
done
