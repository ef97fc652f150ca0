#!/usr/bin/env bash
# Builds modalcheck in release mode, generates the benchmark workloads and prints a table of
# wall time, peak memory and throughput; reading is compared with `wc -l` on the same file,
# run alternately with modalcheck so that both see the same machine.
#   bench/run.sh [WORK_DIRECTORY] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-${TMPDIR:-/tmp}/modalcheck-bench}
runs=${2:-3}
build=build-bench
mkdir -p "$work"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target modalcheck bench_generate bench_measure \
    bench_evaluation_growth >/dev/null
measure="$build/bench/bench_measure"
modalcheck="$build/modalcheck"

for workload in worlds layered nodes implications literals; do
    [ -s "$work/$workload.sol" ] || "$build/bench/bench_generate" "$workload" "$work"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs modalcheck `runs` times on a workload; sets seconds, peak (KiB) and verdict.
run_workload() {
    local name=$1 times=() peaks=() line
    for _ in $(seq "$runs"); do
        line=$("$measure" "$work/$name.sol" "$modalcheck" "$work/$name.mod")
        times+=("$(echo "$line" | cut -d' ' -f1)")
        peaks+=("$(echo "$line" | cut -d' ' -f2)")
        verdict=$(echo "$line" | cut -d' ' -f4-)
    done
    seconds=$(printf '%s\n' "${times[@]}" | median)
    peak=$(printf '%s\n' "${peaks[@]}" | median)
}

# Median over alternating pairs of modalcheck's time divided by `wc -l`'s on the solution.
wc_ratio() {
    local name=$1 ratios=() ours theirs
    for _ in $(seq "$runs"); do
        ours=$("$measure" "$work/$name.sol" "$modalcheck" "$work/$name.mod" | cut -d' ' -f1)
        theirs=$("$measure" "$work/$name.sol" wc -l | cut -d' ' -f1)
        ratios+=("$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')")
    done
    printf '%s\n' "${ratios[@]}" | median
}

size_of() { stat -c %s "$1"; }
human() { awk -v b="$1" 'BEGIN { printf (b >= 1e9 ? "%.2f GB" : b >= 1e6 ? "%.1f MB" : "%.0f kB"), (b >= 1e9 ? b / 1e9 : b >= 1e6 ? b / 1e6 : b / 1e3) }'; }

printf '%-34s %10s %9s %10s %11s %9s  %s\n' workload input wall peak throughput "vs wc -l" verdict
row() { # name label bytes ratio
    local throughput
    throughput=$(awk -v b="$3" -v s="$seconds" 'BEGIN { printf "%.0f MB/s", b / 1e6 / s }')
    printf '%-34s %10s %8ss %10s %11s %9s  %s\n' "$2" "$(human "$3")" "$seconds" \
        "$(human $((peak * 1024)))" "$throughput" "$4" "$verdict"
}

run_workload worlds
bytes=$(( $(size_of "$work/worlds.sol") + $(size_of "$work/worlds.mod") ))
row worlds "(a) 10^6 worlds x 100 literals" "$bytes" "$(wc_ratio worlds)x"
entries=$(( 1000000 * 100 + 4 * 999999 ))
awk -v p="$peak" -v e="$entries" 'BEGIN { printf "    peak memory / (valuation entries + 4 bytes per edge) = %.2f\n", p * 1024 / e }'

run_workload layered
row layered "(b) 12 layers of 8 worlds, 12 boxes" "$(size_of "$work/layered.sol")" "-"

run_workload nodes
row nodes "(c) formula of 10^6 nodes" "$(size_of "$work/nodes.mod")" "-"

run_workload implications
row implications "(d) chain of 10^6 implications" "$(size_of "$work/implications.mod")" "-"

run_workload literals
row literals "(e) one line of 10^6 literals" "$(size_of "$work/literals.sol")" "$(wc_ratio literals)x"

echo
echo "linearity: the same workloads at half their size (seconds, and full / half)"
half="$work/half"
mkdir -p "$half"
[ -s "$half/nodes.mod" ] || "$build/bench/bench_generate" nodes "$half" 18
[ -s "$half/implications.mod" ] || "$build/bench/bench_generate" implications "$half" 500000
[ -s "$half/literals.sol" ] || "$build/bench/bench_generate" literals "$half" 500000
for name in nodes implications literals; do
    run_workload "$name"
    full=$seconds
    saved=$work
    work=$half
    run_workload "$name"
    work=$saved
    awk -v n="$name" -v f="$full" -v h="$seconds" \
        'BEGIN { printf "    %-14s full %6.3f  half %6.3f  ratio %.2f\n", n, f, h, f / h }'
done

echo
echo "evaluation alone on the tree-shaped model of (a), every world visited (seconds):"
[ -s "$work/worlds-everywhere.mod" ] || "$build/bench/bench_generate" worlds "$work"
printf '%12s %12s\n' reused afresh
for _ in $(seq "$runs"); do
    read -r _ reused fresh _ < <("$build/bench/bench_evaluation_growth" \
        "$work/worlds-everywhere.mod" "$work/worlds.sol" fresh)
    printf '%12s %12s\n' "$reused" "$fresh"
done

echo
echo "evaluation of the layered graph alone, reusing results and afresh (seconds):"
printf '%8s %12s %12s\n' layers reused afresh
for layers in 4 5 6 7; do
    dir="$work/layers-$layers"
    mkdir -p "$dir"
    "$build/bench/bench_generate" layered "$dir" "$layers"
    read -r _ reused fresh _ < <("$build/bench/bench_evaluation_growth" "$dir/layered.mod" \
        "$dir/layered.sol" fresh)
    printf '%8s %12s %12s\n' "$layers" "$reused" "$fresh"
done
echo "(afresh grows 8x per layer: 12 layers would take 8^5 = 32768 times the 7-layer figure)"

echo
echo "reading every answer shape, against wc -l on the same answer:"
bench/reading.sh "$work" "$runs"
