#!/usr/bin/env bash
# Decides the LWB benchmark families in each logic: the K families of tests/data/benchmarks and
# the KT and S4 families of tests/data/kt-s4 (sizes 1 to 3), every file in every logic, one
# process per file (bench_decide: the decision alone, reading the formula not counted) with a
# budget of BUDGET seconds. Prints a row per file and logic (seconds, peak memory, outcome,
# whether it matches the name where the file's family is of that logic: "_p" unsatisfiable,
# "_n" satisfiable), then per logic the instances decided within the budget, those decided
# against their name, and the largest peak memory. JOBS files run at once (1 by default): each
# decision may take up to half of the machine's memory, its bound, so that more at once may
# exhaust it.
#   bench/logics.sh [BUDGET_SECONDS] [JOBS] [LOGIC ...]
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-60}
jobs=${2:-1}
shift $(( $# > 2 ? 2 : $# ))
logics=("$@")
[ ${#logics[@]} -gt 0 ] || logics=(K KD KT KB K4 K5 KD45 S4 S5)
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target bench_decide bench_measure >/dev/null
export measure="$build/bench/bench_measure" decide="$build/bench/bench_decide" budget
echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) threads, $jobs at once"

one() { # logic file
    local logic=$1 file=$2 name expected line outcome match
    name=$(basename "$file" .intohylo)
    expected=-
    case "$name:$logic" in
    k_*_p.*:K | kt_*_p.*:KT | s4_*_p.*:S4) expected=unsatisfiable ;;
    k_*_n.*:K | kt_*_n.*:KT | s4_*_n.*:S4) expected=satisfiable ;;
    esac
    line=$("$measure" - "$decide" "$file" "$budget" "$logic")
    outcome=$(echo "$line" | cut -d' ' -f4)
    case "$outcome" in c | unread) outcome=unread ;; esac # beyond the parser's limit
    match=-
    if [ "$expected" != - ]; then
        match=yes
        [ "$outcome" = "$expected" ] || match=NO
    fi
    printf '%-5s %-30s %8s %9s  %-16s %s\n' "$logic" "$name" "$(echo "$line" | cut -d' ' -f1)" \
        "$(echo "$line" | cut -d' ' -f2)" "$outcome" "$match"
}
export -f one

files=$( (ls tests/data/benchmarks/formulas/k_*.intohylo; ls tests/data/kt-s4/*.intohylo) | LC_ALL=C sort)
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
for logic in "${logics[@]}"; do
    for file in $files; do echo "$logic $file"; done
done | xargs -P "$jobs" -n 2 bash -c 'one "$0" "$1"' | LC_ALL=C sort -k1,1 -k2,2 >"$rows"
printf '%-5s %-30s %8s %9s  %-16s %s\n' logic file seconds peak_kb outcome match
cat "$rows"
echo
echo "per logic: the files read, those decided within the budget, those of the logic's own"
echo "families decided as their name says and against it, and the largest peak memory"
printf '%-5s %6s %8s %9s %8s %9s\n' logic read decided as_named against peak_mb
for logic in "${logics[@]}"; do
    awk -v l="$logic" '$1 == l && $5 != "unread" {
        n++; if ($5 == "satisfiable" || $5 == "unsatisfiable") d++
        if ($6 == "yes") y++; if ($6 == "NO") w++
        if ($4 + 0 > peak + 0) peak = $4 }
        END { printf "%-5s %6d %8d %9d %8d %9.1f\n", l, n, d, y, w, peak / 1024 }' "$rows"
done
