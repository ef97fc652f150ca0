#!/usr/bin/env bash
# The evaluation against a plain one: for each workload, the evaluation alone (reusing results,
# as a run does, and afresh) and the plain evaluation of bench/PlainEvaluation.h over plain
# copies of the tree and the model and over the model itself, run in turns in one process
# (medians), then the peak memory of whole processes: modalcheck, and the evaluation timer doing
# either way alone. The bound is the input plus a quarter of a byte per modal node and world
# reached.
#   bench/evaluation.sh [WORK_DIRECTORY] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-${TMPDIR:-/tmp}/modalcheck-bench}/evaluation
runs=${2:-15}
build=build-bench
mkdir -p "$work"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target modalcheck bench_measure bench_evaluation_growth \
    bench_generate_evaluation >/dev/null
measure="$build/bench/bench_measure"
timer="$build/bench/bench_evaluation_growth"
"$build/bench/bench_generate_evaluation" "$work" >"$work/shapes.txt"

echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "times: the evaluation alone, medians of $runs in turns; /plain and /on model: the"
echo "evaluation reusing results over the plain one on plain copies and on the model itself"
printf '%-22s %8s %9s %9s %9s %9s %6s %6s %6s %9s %9s %9s %9s %6s  %s\n' workload input \
    reusing afresh plain "on model" /plain afresh /model modalcheck "peak re." "peak fr." \
    bound "/bound" verdict
while read -r name modal reached; do
    mod="$work/$name.mod" sol="$work/$name.sol"
    read -r _ reused fresh plain onModel toPlain freshToPlain toModel _ \
        < <("$timer" "$mod" "$sol" alternate "$runs")
    whole=$("$measure" "$sol" "$build/modalcheck" "$mod")
    peak=$(echo "$whole" | cut -d' ' -f2)
    verdict=$(echo "$whole" | cut -d' ' -f4-)
    peak_reused=$("$measure" - "$timer" "$mod" "$sol" reused-only | cut -d' ' -f2)
    peak_fresh=$("$measure" - "$timer" "$mod" "$sol" fresh-only | cut -d' ' -f2)
    bytes=$(( $(stat -c %s "$mod") + $(stat -c %s "$sol") ))
    awk -v n="$name" -v b="$bytes" -v r="$reused" -v f="$fresh" -v pl="$plain" -v om="$onModel" \
        -v q="$toPlain" -v fq="$freshToPlain" -v mq="$toModel" -v p="$peak" -v pr="$peak_reused" \
        -v pf="$peak_fresh" -v m="$modal" -v w="$reached" -v v="$verdict" \
        'function mb(k) { return sprintf("%.1f MB", k / 1024) }
         BEGIN { bound = (b + m * w / 4) / 1024
                 printf "%-22s %8s %8.4fs %8.4fs %8.4fs %8.4fs %5.2fx %5.2fx %5.2fx %9s %9s %9s %9s %6.2f  %s\n",
                        n, mb(b / 1024), r, f, pl, om, q, fq, mq, mb(p), mb(pr), mb(pf), mb(bound),
                        p / bound, substr(v, 1, 30) }'
done <"$work/shapes.txt"

echo
echo "the layered model of bench/run.sh, 12 layers under 12 boxes, whole process:"
[ -s "$work/layered.sol" ] || "$build/bench/bench_generate" layered "$work" >/dev/null 2>&1 ||
    { cmake --build "$build" -j4 --target bench_generate >/dev/null &&
      "$build/bench/bench_generate" layered "$work"; }
"$measure" "$work/layered.sol" "$build/modalcheck" "$work/layered.mod" |
    awk '{ printf "    %s s, %.1f MB, %s %s\n", $1, $2 / 1024, $4, $5 }'
