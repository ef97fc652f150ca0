#!/usr/bin/env bash
# Compares a batch of many small pairs (--batch) with as many separate runs of modalcheck
# through xargs -P, the same number of processes at a time: for each row, the median over
# alternating pairs of runs of the separate runs' time divided by the batch's, and the peak
# memory of the largest pair in the batch against a run of its own.
#   bench/batch.sh [WORK_DIRECTORY] [RUNS] [PAIRS]
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
work=${1:-${TMPDIR:-/tmp}/modalcheck-bench}/batch
runs=${2:-5}
nbPairs=${3:-10000}
build=build-bench
mkdir -p "$work"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target modalcheck bench_measure >/dev/null
measure="$source/$build/bench/bench_measure"
modalcheck="$source/$build/modalcheck"

# The small pairs users have: the shipped examples, every benchmark answer with its formula, a
# missing answer, an empty one; the manifest takes them in turn, and the list of arguments of
# the separate runs holds the same pairs in the same order.
pairs=()
for answer in box-and-diamond box-and-diamond-wrong box-and-diamond-unknown unsatisfiable; do
    pairs+=("$source/examples/box-and-diamond.mod	$source/examples/$answer.sol")
done
pairs+=("$source/examples/chain.mod	$source/examples/chain.sol")
for answer in "$source"/tests/data/benchmarks/solutions/*.sol; do
    formula=$(find "$source/tests/data/benchmarks/formulas" \
        -name "$(basename "$answer" .sol).intohylo" | sort | head -1)
    pairs+=("$formula	$answer")
done
: > "$work/empty.sol"
pairs+=("$source/examples/chain.mod	$work/empty.sol" "$source/examples/chain.mod	$work/missing.sol")
for ((i = 0; i < nbPairs; ++i)); do
    printf '%s\n' "${pairs[i % ${#pairs[@]}]}"
done > "$work/pairs.txt"
# --status on both sides: without it a lexer error's 255 stops xargs.
awk -F '\t' '{ print "--solution=" $2; print $1 }' "$work/pairs.txt" > "$work/arguments.txt"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One row: the batch and the separate runs in turns, RUNS times; both write their lines to a
# file. PIN: the processors both run on (taskset), all of them when empty. FROM: file, or pipe
# for a manifest (and a list of arguments) read from standard input.
row() {
    local name=$1 jobs=$2 pin=$3 from=$4 ratios=() batchTimes=() separateTimes=()
    local taskset=() feed=(-) manifest="--batch='$work/pairs.txt'" list="-a '$work/arguments.txt'"
    [ -n "$pin" ] && taskset=(taskset -c "$pin")
    [ "$from" = pipe ] && manifest=--batch=- list=
    local batchRun="exec '$modalcheck' --status --jobs=$jobs $manifest"
    batchRun+=" > '$work/batch.jsonl' 2> /dev/null"
    local separateRuns="exec xargs -P $jobs -n 2 $list '$modalcheck' --status --format=json"
    separateRuns+=" > '$work/separate.jsonl' 2> /dev/null"
    for _ in $(seq "$runs"); do
        [ "$from" = pipe ] && feed=(--pipe "$work/pairs.txt")
        local batch=$("$measure" "${feed[@]}" "${taskset[@]}" sh -c "$batchRun")
        [ "$from" = pipe ] && feed=(--pipe "$work/arguments.txt")
        local separate=$("$measure" "${feed[@]}" "${taskset[@]}" sh -c "$separateRuns")
        batchTimes+=("${batch%% *}") separateTimes+=("${separate%% *}")
        ratios+=("$(awk -v a="${separate%% *}" -v b="${batch%% *}" 'BEGIN { printf "%.2f", a / b }')")
    done
    for output in batch separate; do
        [ "$(wc -l < "$work/$output.jsonl")" -eq "$nbPairs" ] || { echo "$output lost lines"; exit 1; }
    done
    printf '%-44s %5s %9ss %9ss %7sx\n' "$name" "$jobs" \
        "$(printf '%s\n' "${batchTimes[@]}" | median)" \
        "$(printf '%s\n' "${separateTimes[@]}" | median)" "$(printf '%s\n' "${ratios[@]}" | median)"
}

processors=$(nproc)
last=$((processors - 1))
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo "$cpu, $processors processors, $nbPairs pairs of ${#pairs[@]} kinds"
printf '%-44s %5s %10s %10s %8s\n' row jobs batch separate ratio
row "all processors" "$processors" "" file
row "all processors, the manifest through a pipe" "$processors" "" pipe
row "one processor, as many jobs" "$processors" "$last" file
row "one processor, one job" 1 "$last" file

# Peak memory: the largest that any pair's process reached in the batch, against the largest
# that any separate run reached (each line's own figure), and the batch's largest process.
peakOf() { sed 's/.*"peakMemoryKiB":\([0-9]*\).*/\1/' "$1" | sort -n | tail -1; }
tree=$("$measure" - sh -c "exec '$modalcheck' --batch='$work/pairs.txt' > /dev/null 2>&1" |
    cut -d' ' -f2)
echo "peak memory, KiB: the largest pair's process in the batch $(peakOf "$work/batch.jsonl")," \
    "the largest separate run $(peakOf "$work/separate.jsonl"), the batch's largest process $tree"
