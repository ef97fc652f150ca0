#!/usr/bin/env bash
# Reading speed on every answer shape, against `wc -l` on the same file: from the file, and
# through a pipe filled as `cat answer | ...` would. Each row is the median over RUNS pairs of
# runs, modalcheck and `wc -l` alternately, so that both see the same machine. The portable
# columns come from a build without the vector instructions (MODALCHECK_ACCELERATORS=OFF). A
# long answer is read on several threads; the last columns pin the default build to one
# processor (with taskset), as on a machine that has only one.
#   bench/reading.sh [WORK_DIRECTORY] [RUNS] [SHAPE ...]
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-${TMPDIR:-/tmp}/modalcheck-bench}
runs=${2:-5}
shift $(( $# > 2 ? 2 : $# ))
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] || shapes=(short sparse shuffled mixed edges worlds literals)
mkdir -p "$work"

for build in build-bench:ON build-bench-portable:OFF; do
    cmake -S . -B "${build%:*}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DMODALCHECK_ACCELERATORS="${build#*:}" >/dev/null
    cmake --build "${build%:*}" -j4 --target modalcheck bench_generate bench_measure >/dev/null
done
measure=build-bench/bench/bench_measure
for shape in "${shapes[@]}"; do
    [ -s "$work/$shape.sol" ] || build-bench/bench/bench_generate "$shape" "$work"
done

model=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
flags=$(grep -m1 '^flags' /proc/cpuinfo | cut -d: -f2-)
has() { [[ " $flags " == *" $1 "* ]] && echo "$1" || echo "no $1"; }
echo "processor: $model, $(nproc) threads"
echo "features: $(has sse2), $(has avx2), $(has avx512f), $(has avx512_vbmi2)"
echo "vector instructions used: SSE2 to find the spaces of valuation lines, 16 bytes at a time"
echo "(default build); none in the portable build, which finds them in 8-byte words; both find"
echo "line feeds with the C library's memchr"
nbCpus=$(nproc)
echo "threads reading a long answer: $(( nbCpus >= 2 ? (nbCpus - 1 < 7 ? nbCpus - 1 : 7) : 0 ))" \
    "besides the main one ($nbCpus processors)"
one=()
if command -v taskset >/dev/null; then one=(taskset -c 0); else echo "no taskset: the last columns are left out"; fi
echo

# The processor time the host of a virtual machine gave to others, in /proc/stat since boot:
# the threads of a run lose it, and `wc -l`, on one processor, far less.
stolen() { awk '/^cpu /{ print $9, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat 2>/dev/null; }
stolenShare() { # stolen-before stolen-after: the share of processor time taken, in percent
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ");
        t = y[2] - x[2]; if (t > 0) printf "%.0f%%", 100 * (y[1] - x[1]) / t; else print "-" }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Sets seconds (median of modalcheck's times) and ratio (median of the paired ratios).
compare() { # binary shape [--pipe] (binary: a command of one or more words)
    local binary=($1) shape=$2 mode=${3:-} times=() ratios=() ours theirs
    for _ in $(seq "$runs"); do
        ours=$("$measure" $mode "$work/$shape.sol" "${binary[@]}" "$work/$shape.mod" | cut -d' ' -f1)
        theirs=$("$measure" $mode "$work/$shape.sol" wc -l | cut -d' ' -f1)
        times+=("$ours")
        ratios+=("$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')")
    done
    seconds=$(printf '%s\n' "${times[@]}" | median)
    ratio=$(printf '%s\n' "${ratios[@]}" | median)
}

printf '%-10s %9s %9s | %-32s | %-32s | %-32s | %s\n' "" "" "" "default build" "portable build" \
    "default build, one processor" "host"
printf '%-10s %9s %9s | %7s %7s %7s %7s | %7s %7s %7s %7s | %7s %7s %7s %7s | %s\n' shape size peak \
    file "wc -l" pipe "wc -l" file "wc -l" pipe "wc -l" file "wc -l" pipe "wc -l" stolen
for shape in "${shapes[@]}"; do
    size=$(stat -c %s "$work/$shape.sol")
    peak=$("$measure" "$work/$shape.sol" build-bench/modalcheck "$work/$shape.mod" | cut -d' ' -f2)
    row=()
    before=$(stolen)
    for binary in build-bench/modalcheck build-bench-portable/modalcheck \
        "${one[*]:-} build-bench/modalcheck"; do
        for mode in "" --pipe; do
            if [[ $binary == " "* ]]; then
                row+=("-" "-") # no taskset
                continue
            fi
            compare "$binary" "$shape" $mode
            row+=("$seconds" "${ratio}x")
        done
    done
    printf '%-10s %8.1fM %8.1fM | %6ss %7s %6ss %7s | %6ss %7s %6ss %7s | %6ss %7s %6ss %7s | %6s\n' \
        "$shape" \
        "$(awk -v b="$size" 'BEGIN { print b / 1e6 }')" \
        "$(awk -v k="$peak" 'BEGIN { print k * 1024 / 1e6 }')" "${row[@]}" \
        "$(stolenShare "$before" "$(stolen)")"
done
