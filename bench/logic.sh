#!/usr/bin/env bash
# What checking a model in another logic costs, and what a run without it pays for it.
#
# 1. With REVISION (a git revision before the other logics, say): the default run, without
#    --logic, of the built modalcheck beside REVISION's, in instructions counted by callgrind
#    (one reading thread, so that the count repeats), on the evaluation workloads of
#    bench/evaluation.sh and the layered, sparse and edges shapes.
# 2. Whole runs with --logic=LOGIC beside the same run without it, on every answer shape of
#    bench/reading.sh, from a file and (edges) through a pipe: the answer is read with its lines
#    noted, on one thread, then the relation is checked (K4 and KT fail at once on the random
#    shapes, S5 goes through the clusters shape to its end). Medians of RUNS runs in turn; all
#    processors, then one (taskset), as a competition runner gives a run.
#   bench/logic.sh [WORK_DIRECTORY] [RUNS] [REVISION]
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-${TMPDIR:-/tmp}/modalcheck-bench}
runs=${2:-5}
revision=${3:-}
build=build-bench
mkdir -p "$work/evaluation"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target modalcheck bench_measure bench_generate \
    bench_generate_evaluation >/dev/null
measure="$build/bench/bench_measure"
modalcheck="$build/modalcheck"
shapes=(short sparse shuffled edges mixed clusters literals)
for shape in layered "${shapes[@]}"; do
    [ -s "$work/$shape.sol" ] || "$build/bench/bench_generate" "$shape" "$work" >/dev/null
done
[ -s "$work/evaluation/shapes.txt" ] ||
    "$build/bench/bench_generate_evaluation" "$work/evaluation" >"$work/evaluation/shapes.txt"
echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) threads"
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

if [ -n "$revision" ]; then
    baseline="$work/baseline-$revision"
    if [ ! -x "$baseline/build/modalcheck" ]; then
        rm -rf "$baseline" && mkdir -p "$baseline"
        git archive "$revision" | tar -x -C "$baseline"
        cmake -S "$baseline" -B "$baseline/build" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$baseline/build" -j4 --target modalcheck >/dev/null
    fi
    instructions() { # binary problem answer
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" --threads=1 "$2" <"$3" 2>&1 |
            awk '/Collected/ { print $NF }'
    }
    echo
    echo "the default run: instructions, $revision beside this build"
    printf '%-24s %15s %15s %9s\n' workload before after ratio
    workloads=$(awk '{ print "evaluation/" $1 }' "$work/evaluation/shapes.txt")
    for workload in $workloads layered sparse edges; do
        before=$(instructions "$baseline/build/modalcheck" "$work/$workload.mod" "$work/$workload.sol")
        after=$(instructions "$modalcheck" "$work/$workload.mod" "$work/$workload.sol")
        printf '%-24s %15s %15s %9s\n' "$(basename "$workload")" "$before" "$after" \
            "$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.5f", a / b }')"
    done
fi

for pin in "" "taskset -c 0"; do
    echo
    echo "whole runs with --logic beside the run without it, ${pin:-all processors}"
    printf '%-14s %-5s %9s %9s %7s %9s %9s  %s\n' shape logic without with ratio "peak w/o" \
        "peak w/" "verdict with --logic"
    for shape in "${shapes[@]}" edges-pipe; do
        answer="$work/${shape%-pipe}.sol" problem="$work/${shape%-pipe}.mod" pipe=
        [ "$shape" = edges-pipe ] && pipe=--pipe
        for logic in KT K4 S5; do
            out=$(mktemp)
            for _ in $(seq "$runs"); do
                without=$($pin "$measure" $pipe "$answer" "$modalcheck" "$problem")
                with=$($pin "$measure" $pipe "$answer" "$modalcheck" "--logic=$logic" "$problem")
                echo "$without" | cut -d' ' -f1,2 | tr '\n' ' ' >>"$out"
                echo "$with" | cut -d' ' -f1,2 >>"$out"
            done
            verdict=$(echo "$with" | cut -d' ' -f4- | cut -c1-60)
            a=$(awk '{ print $1 }' "$out" | median) b=$(awk '{ print $3 }' "$out" | median)
            pa=$(awk '{ print $2 }' "$out" | median) pb=$(awk '{ print $4 }' "$out" | median)
            printf '%-14s %-5s %8ss %8ss %7s %8sM %8sM  %s\n' "$shape" "$logic" "$a" "$b" \
                "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')" \
                $((pa / 1024)) $((pb / 1024)) "$verdict"
            rm -f "$out"
        done
    done
done
