#!/usr/bin/env bash
# Builds modalcheck in release mode and times `modalcheck --check-unsat` on every benchmark
# formula, each answered by a bare unsatisfiability claim, then on the real unsatisfiable
# answers. Prints per file the whole-process wall time, the outcome and whether it matches the
# status in the file's name ("_p." unsatisfiable, "_n." satisfiable; "-" where the name says
# nothing, or for the multimodal kn/ variants, read with one relation), the time of the same run
# without the option (which reads the formula and reports the claim unchecked) and the ratio of
# the two, then the share of the files read whole that were decided within 1, 10 and 60 seconds.
#   bench/decide.sh [BUDGET_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-60}
build=build-bench
formulas=tests/data/benchmarks/formulas
solutions=tests/data/benchmarks/solutions

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j4 --target modalcheck bench_measure >/dev/null
measure="$build/bench/bench_measure"
modalcheck="$build/modalcheck"
claim=$(mktemp)
trap 'rm -f "$claim"' EXIT
echo "s UNSATISFIABLE" >"$claim"

outcome_of() {
    case "$1" in
    "OK UNSATISFIABLE") echo unsatisfiable ;;
    "ERROR: UNSATISFIABLE claim refuted"*) echo satisfiable ;;
    "UNKNOWN: UNSATISFIABLE claim not decided"*) echo undecided ;;
    *) echo unread ;;
    esac
}

expected_of() {
    case "$1" in
    kn/*) echo - ;;
    *_p.*) echo unsatisfiable ;;
    *_n.*) echo satisfiable ;;
    *) echo - ;;
    esac
}

printf '%-62s %8s %8s %8s  %-14s %-14s %s\n' file seconds unchecked ratio outcome expected match
read_whole=0 within1=0 within10=0 within60=0 wrong=0
while IFS= read -r name; do
    line=$("$measure" "$claim" "$modalcheck" "--check-unsat=$budget" "$formulas/$name")
    seconds=$(echo "$line" | cut -d' ' -f1)
    unchecked=$("$measure" "$claim" "$modalcheck" "$formulas/$name" | cut -d' ' -f1)
    ratio=$(awk -v a="$seconds" -v b="$unchecked" \
        'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
    outcome=$(outcome_of "$(echo "$line" | cut -d' ' -f4-)")
    expected=$(expected_of "$name")
    match=-
    if [ "$outcome" != unread ] && [ "$expected" != - ]; then
        match=yes
        [ "$outcome" = "$expected" ] || { match=NO; wrong=$((wrong + 1)); }
    fi
    printf '%-62s %8s %8s %8s  %-14s %-14s %s\n' "$name" "$seconds" "$unchecked" "$ratio" \
        "$outcome" "$expected" "$match"
    [ "$outcome" = unread ] && continue
    read_whole=$((read_whole + 1))
    if [ "$outcome" != undecided ]; then
        awk -v s="$seconds" 'BEGIN { exit !(s <= 1) }' && within1=$((within1 + 1))
        awk -v s="$seconds" 'BEGIN { exit !(s <= 10) }' && within10=$((within10 + 1))
        awk -v s="$seconds" 'BEGIN { exit !(s <= 60) }' && within60=$((within60 + 1))
    fi
done < <(cd "$formulas" && find . -name '*.intohylo' | sed 's|^\./||' | LC_ALL=C sort)

echo
echo "decided, of the $read_whole files read whole: within 1 s $within1, within 10 s $within10," \
    "within 60 s $within60; outcomes against the name wrong: $wrong"

echo
echo "the real unsatisfiable answers"
for answer in "$solutions"/*.sol; do
    grep -q "s UNSATISFIABLE" "$answer" || continue
    name=$(basename "$answer" .sol)
    line=$("$measure" "$answer" "$modalcheck" "--check-unsat=$budget" "$formulas/$name.intohylo")
    printf '%-62s %8s  %s\n' "$name" "$(echo "$line" | cut -d' ' -f1)" \
        "$(echo "$line" | cut -d' ' -f4-)"
done
