#!/usr/bin/env bash
# Builds modalcheck in release mode and times `modalcheck --check-unsat` on the benchmark
# formulas, each answered by a bare unsatisfiability claim.
#
# Without a logic: in K, every benchmark formula, then the real unsatisfiable answers. Prints per
# file the whole-process wall time, the outcome and whether it matches the status in the file's
# name ("_p." unsatisfiable, "_n." satisfiable; "-" where the name says nothing, or for the
# multimodal kn/ variants, read with one relation), the time of the same run without the option
# (which reads the formula and reports the claim unchecked) and the ratio of the two, then the
# share of the files read whole that were decided within 1, 10 and 60 seconds.
#
# With logics: in each (`--logic=LOGIC --check-unsat=BUDGET --no-parser-limit`), every LWB file
# at hand, the K families of tests/data/benchmarks/formulas and the KT and S4 families (sizes 1
# to 3) of tests/data/kt-s4, one process at a time, each under `ulimit -v MEMORY_KB` when the
# variable is set (the check's memory bound is then half of it). Prints a row per logic and file
# (seconds, peak memory, outcome, whether it matches the name where the file's family is of that
# logic), then per logic the files read, those decided within the budget, those of the logic's
# own families decided as named and against, and the largest peak.
#   bench/decide.sh [BUDGET_SECONDS] [LOGIC ...]     (LOGIC: K KD KT KB K4 K5 KD45 S4 S5, or all)
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
logics=("$@")
[ "${logics[*]:-}" = all ] && logics=(K KD KT KB K4 K5 KD45 S4 S5)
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

if [ ${#logics[@]} -gt 0 ]; then
    echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) threads; address space: ${MEMORY_KB:-unlimited} kB"
    rows=$(mktemp)
    trap 'rm -f "$claim" "$rows"' EXIT
    files=$( (ls "$formulas"/k_*.intohylo; ls tests/data/kt-s4/*.intohylo) | LC_ALL=C sort)
    for logic in "${logics[@]}"; do
        for file in $files; do
            name=$(basename "$file" .intohylo)
            expected=-
            case "$name:$logic" in
            k_*_p.*:K | kt_*_p.*:KT | s4_*_p.*:S4) expected=unsatisfiable ;;
            k_*_n.*:K | kt_*_n.*:KT | s4_*_n.*:S4) expected=satisfiable ;;
            esac
            line=$( (if [ -n "${MEMORY_KB:-}" ]; then ulimit -v "$MEMORY_KB"; fi
                "$measure" "$claim" "$modalcheck" "--logic=$logic" "--check-unsat=$budget" \
                    --no-parser-limit "$file"))
            case "$(echo "$line" | cut -d' ' -f3) $(echo "$line" | cut -d' ' -f4-)" in
            "4 "*) outcome=out-of-memory ;; # the bound is polled: one step may pass the limit
            *" OK UNSATISFIABLE") outcome=unsatisfiable ;;
            *" ERROR: UNSATISFIABLE claim refuted"*) outcome=satisfiable ;;
            *"not decided within"*) outcome=out-of-time ;;
            *"memory bound"*) outcome=memory-bound ;;
            *"the search reached"*) outcome=too-many-worlds ;;
            *) outcome=unread ;;
            esac
            match=-
            if [ "$expected" != - ]; then
                match=yes
                [ "$outcome" = "$expected" ] || match=NO
            fi
            printf '%-5s %-30s %8s %9s  %-16s %s\n' "$logic" "$name" \
                "$(echo "$line" | cut -d' ' -f1)" "$(echo "$line" | cut -d' ' -f2)" \
                "$outcome" "$match" | tee -a "$rows"
        done
    done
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
    exit 0
fi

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
