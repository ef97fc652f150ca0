#!/usr/bin/env bash
# Runs modalcheck with --status on every benchmark formula, with the solver's answer where there
# is one and with an empty answer where there is none, and tabulates the verdict classes from the
# exit status alone.
#   bench/benchmark-classes.sh [BENCHMARK_DIRECTORY] [MODALCHECK] [OPTION...]
# BENCHMARK_DIRECTORY holds formulas/ (and formulas/kn/), and solutions/NAME.sol for the answer
# to formulas/NAME.*; it defaults to tests/data/benchmarks, MODALCHECK to build/modalcheck.
# Further arguments are options given to every run (for example --check-unsat).
set -uo pipefail
cd "$(dirname "$0")/.."
benchmarks=${1:-tests/data/benchmarks}
modalcheck=${2:-build/modalcheck}
options=("${@:3}")

class_of() {
    case $1 in
    0) echo verified ;;
    1) echo unsatisfiability-confirmed ;;
    10) echo incorrect ;;
    11) echo unsatisfiability-refuted ;;
    15) echo malformed-solution ;;
    20) echo unknown ;;
    21) echo unsatisfiability-undecided ;;
    30) echo not-checkable ;;
    31) echo unsatisfiability-unchecked ;;
    32) echo no-answer ;;
    40) echo defective-problem ;;
    50) echo resource-error ;;
    2) echo usage ;;
    *) echo "status-$1" ;;
    esac
}

declare -A with_answer without_answer
printf '%-52s %-8s %s\n' formula answer class
for formula in "$benchmarks"/formulas/* "$benchmarks"/formulas/kn/*; do
    [ -f "$formula" ] || continue
    relative=${formula#"$benchmarks"/formulas/}
    answer="$benchmarks/solutions/${relative%.*}.sol" # kn/NAME has its own, if any
    if [ -f "$answer" ]; then
        "$modalcheck" --status "${options[@]}" "$formula" < "$answer" > /dev/null 2>&1
        class=$(class_of $?)
        with_answer[$class]=$(( ${with_answer[$class]:-0} + 1 ))
        given=yes
    else
        "$modalcheck" --status "${options[@]}" "$formula" < /dev/null > /dev/null 2>&1
        class=$(class_of $?)
        without_answer[$class]=$(( ${without_answer[$class]:-0} + 1 ))
        given=empty
    fi
    printf '%-52s %-8s %s\n' "$relative" "$given" "$class"
done

echo
printf '%-28s %12s %12s\n' class 'with answer' 'empty answer'
for class in verified unsatisfiability-confirmed incorrect unsatisfiability-refuted \
    malformed-solution unknown unsatisfiability-undecided not-checkable \
    unsatisfiability-unchecked no-answer defective-problem resource-error usage; do
    printf '%-28s %12d %12d\n' "$class" "${with_answer[$class]:-0}" "${without_answer[$class]:-0}"
done
for class in "${!with_answer[@]}" "${!without_answer[@]}"; do
    case $class in status-*) printf '%-28s %12d %12d\n' "$class" "${with_answer[$class]:-0}" \
        "${without_answer[$class]:-0}" ;; esac
done | sort -u
