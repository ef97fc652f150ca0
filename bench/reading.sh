#!/usr/bin/env bash
# Reading speed on every answer shape: modalcheck against `wc -l` on the same answer, from the
# file and through a pipe filled as `cat answer | ...` would; on all processors and pinned to
# one (with taskset, as a competition runner gives a run); the plain reader (MODALCHECK_READER=
# plain) against the fast one on one processor; the portable build (MODALCHECK_ACCELERATORS=OFF)
# from the file; and --strict and --explain against the run without them. Each figure is the
# median over RUNS pairs of runs, the two commands alternately, so that both see the same
# machine: a time is modalcheck's, a ratio is the median of the pairs' ratios.
#   bench/reading.sh [WORK_DIRECTORY] [RUNS] [SHAPE ...]
# With BEFORE=BINARY in the environment, the last columns compare an earlier build with this
# one, side by side: its time over this one's from the file, through the pipe and on one
# processor, and its peak memory over this one's.
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-${TMPDIR:-/tmp}/modalcheck-bench}
runs=${2:-5}
shift $(( $# > 2 ? 2 : $# ))
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] || shapes=(short sparse shuffled mixed edges worlds literals)
before=${BEFORE:-}
mkdir -p "$work"

for build in build-bench:ON build-bench-portable:OFF; do
    cmake -S . -B "${build%:*}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DMODALCHECK_ACCELERATORS="${build#*:}" >/dev/null
    cmake --build "${build%:*}" -j4 --target modalcheck bench_generate bench_measure >/dev/null
done
measure=build-bench/bench/bench_measure
fast=build-bench/modalcheck
portable=build-bench-portable/modalcheck
for shape in "${shapes[@]}"; do
    [ -s "$work/$shape.sol" ] || build-bench/bench/bench_generate "$shape" "$work"
done

model=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
flags=$(grep -m1 '^flags' /proc/cpuinfo | cut -d: -f2-)
has() { [[ " $flags " == *" $1 "* ]] && echo "$1" || echo "no $1"; }
echo "processor: $model, $(nproc) threads"
echo "features: $(has sse2), $(has avx2), $(has avx512f), $(has avx512_vbmi2)"
echo "vector instructions of the fast reader: SSE2, to find the spaces of valuation lines 16"
echo "bytes at a time (none in the portable build, which compares 8-byte words); both find line"
echo "feeds with the C library's memchr"
one=()
if command -v taskset >/dev/null; then
    one=(taskset -c "$(( $(nproc) - 1 ))")
else
    echo "no taskset: the one-processor columns are left out"
fi
echo

# The processor time the host of a virtual machine gave to others, in /proc/stat since boot:
# the threads of a run lose it, and `wc -l`, on one processor, far less.
stolen() { awk '/^cpu /{ print $9, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat 2>/dev/null; }
stolenShare() { # stolen-before stolen-after: the share of processor time taken, in percent
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ");
        t = y[2] - x[2]; if (t > 0) printf "%.0f%%", 100 * (y[1] - x[1]) / t; else print "-" }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One run of a command (a string of words; VAR=VALUE words first set the environment) on the
# shape's answer: measure's line. modalcheck is given the problem file; `wc -l` reads the answer
# alone.
runOn() { # command shape [--pipe]
    local words=($1) envs=() program=() problem=("$work/$2.mod") word
    for word in "${words[@]}"; do
        if [ ${#program[@]} -eq 0 ] && [[ $word == *=* ]]; then envs+=("$word"); else program+=("$word"); fi
    done
    [[ "${program[*]}" == *"wc -l" ]] && problem=()
    env "${envs[@]}" "$measure" ${3:-} "$work/$2.sol" "${program[@]}" "${problem[@]}"
}

# Runs command A and command B alternately, RUNS times each; sets seconds (the median of A's
# times), ratio (the median of the ratios A/B of the pairs) and peak (A's median peak, in kB).
compare() { # A B shape [--pipe]
    local times=() ratios=() peaks=() ours theirs peakOurs
    for _ in $(seq "$runs"); do
        read -r ours peakOurs _ <<< "$(runOn "$1" "$3" "${4:-}")"
        read -r theirs _ <<< "$(runOn "$2" "$3" "${4:-}")"
        times+=("$ours")
        peaks+=("$peakOurs")
        ratios+=("$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')")
    done
    seconds=$(printf '%s\n' "${times[@]}" | median)
    ratio=$(printf '%s\n' "${ratios[@]}" | median)
    peak=$(printf '%s\n' "${peaks[@]}" | median)
}

# A command pinned to the processor of the one-processor columns.
pin() { echo "${one[*]} $*"; }
wcl="wc -l"

header1='%-9s %6s %6s | %-31s | %-38s | %-12s | %-13s | %-11s'
header2='%-9s %6s %6s | %6s %7s %6s %8s | %6s %5s %7s %6s %8s | %6s %5s | %6s %6s | %5s %5s'
printf "$header1" "" "answer" "peak" "all processors" "one processor" "plain, one" "portable" \
    "vs default"
[ -n "$before" ] && printf ' | %s' "before / now"
printf '\n'
printf "$header2" shape MB MB file "wc -l" pipe "cat|wc" file GB/s "wc -l" pipe "cat|wc" file \
    "fast" file "wc -l" strict explain
[ -n "$before" ] && printf ' | %5s %5s %5s %5s' file pipe one peak
printf '\n'
for shape in "${shapes[@]}"; do
    size=$(stat -c %s "$work/$shape.sol")
    start=$(stolen)
    compare "$fast" "$wcl" "$shape"
    line=$(printf '%-9s %6.1f %6.1f | %6ss %6sx' "$shape" \
        "$(awk -v b="$size" 'BEGIN { print b / 1e6 }')" \
        "$(awk -v k="$peak" 'BEGIN { print k * 1024 / 1e6 }')" "$seconds" "$ratio")
    compare "$fast" "$wcl" "$shape" --pipe
    line+=$(printf ' %6ss %7sx |' "$seconds" "$ratio")
    if [ ${#one[@]} -gt 0 ]; then
        compare "$(pin "$fast")" "$(pin "$wcl")" "$shape"
        line+=$(printf ' %6ss %5.2f %6sx' "$seconds" \
            "$(awk -v b="$size" -v s="$seconds" 'BEGIN { print b / 1e9 / s }')" "$ratio")
        oneSeconds=$seconds
        compare "$(pin "$fast")" "$(pin "$wcl")" "$shape" --pipe
        line+=$(printf ' %6ss %7sx |' "$seconds" "$ratio")
        compare "MODALCHECK_READER=plain $(pin "$fast")" "$(pin "$fast")" "$shape"
        line+=$(printf ' %6ss %5sx |' "$seconds" "$ratio")
    else
        line+=$(printf ' %6s %5s %7s %6s %8s | %6s %6s |' - - - - - - -)
    fi
    compare "$portable" "$wcl" "$shape"
    line+=$(printf ' %6ss %5sx |' "$seconds" "$ratio")
    compare "$fast --strict" "$fast" "$shape"
    line+=$(printf ' %5sx' "$ratio")
    compare "$fast --explain" "$fast" "$shape"
    line+=$(printf ' %5sx' "$ratio")
    if [ -n "$before" ]; then
        compare "$before" "$fast" "$shape"
        beforePeak=$peak
        fileRatio=$ratio
        compare "$fast" "$fast" "$shape" # this one's peak, on its own
        nowPeak=$peak
        compare "$before" "$fast" "$shape" --pipe
        pipeRatio=$ratio
        oneRatio=-
        if [ ${#one[@]} -gt 0 ]; then
            compare "$(pin "$before")" "$(pin "$fast")" "$shape"
            oneRatio=$ratio
        fi
        line+=$(printf ' | %4sx %4sx %4sx %4.2fx' "$fileRatio" "$pipeRatio" "$oneRatio" \
            "$(awk -v a="$beforePeak" -v b="$nowPeak" 'BEGIN { print a / b }')")
    fi
    echo "$line  (host took $(stolenShare "$start" "$(stolen)"))"
done
