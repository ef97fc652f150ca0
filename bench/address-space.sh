#!/usr/bin/env bash
# Finds, for each benchmark workload, the least address-space limit (ulimit -v) under which
# modalcheck still prints what it prints without a limit, and relates it to the input's size:
# the memory bound is a constant (the least limit for the smallest run) plus a multiple of the
# bytes of problem file and solution.
#   bench/address-space.sh [WORK_DIRECTORY]
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-${TMPDIR:-/tmp}/modalcheck-address-space}
build=build-bench
mkdir -p "$work"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target modalcheck bench_generate >/dev/null
modalcheck=$(pwd)/$build/modalcheck

# run PROBLEM SOLUTION LIMIT_KIB (0: none): prints the output and the status.
run() {
    (
        [ "$3" -eq 0 ] || ulimit -v "$3"
        "$modalcheck" "$1" < "$2" 2>/dev/null
        echo "status $?"
    )
}

# least PROBLEM SOLUTION: the least limit in KiB, to 1/64 of itself, with the unlimited output.
least() {
    local expected low=1024 high=$((64 * 1024 * 1024)) middle
    expected=$(run "$1" "$2" 0)
    while [ $((high - low)) -gt $((high / 64)) ]; do
        middle=$(((low + high) / 2))
        if [ "$(run "$1" "$2" "$middle")" = "$expected" ]; then high=$middle; else low=$middle; fi
    done
    echo "$high"
}

printf '%-22s %14s %12s %14s\n' workload "input bytes" "least MiB" "KiB per MB"
constant=$(least examples/box-and-diamond.mod examples/box-and-diamond.sol)
printf '%-22s %14s %12.1f %14s\n' "example" \
    "$(cat examples/box-and-diamond.mod examples/box-and-diamond.sol | wc -c)" \
    "$(awk -v k="$constant" 'BEGIN { print k / 1024 }')" "-"
for entry in worlds implications:250000 implications:1000000 literals:250000 literals:1000000 \
            layered:10 layered:12 nodes:17 nodes:19; do
    workload=${entry%%:*}
    size=${entry#*:}
    [ "$size" = "$entry" ] && size=""
    directory=$work/$workload-${size:-default}
    mkdir -p "$directory"
    [ -s "$directory/$workload.sol" ] ||
        "$build/bench/bench_generate" "$workload" "$directory" $size
    problem=$directory/$workload.mod
    solution=$directory/$workload.sol
    bytes=$(($(stat -c %s "$problem") + $(stat -c %s "$solution")))
    limit=$(least "$problem" "$solution")
    awk -v name="$entry" -v bytes="$bytes" -v limit="$limit" -v constant="$constant" \
        'BEGIN { printf "%-22s %14d %12.1f %14.0f\n", name, bytes, limit / 1024,
                 (limit - constant) * 1000000 / bytes }'
done
