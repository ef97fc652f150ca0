#!/usr/bin/env bash
# Builds the seed corpora of the fuzz targets from the examples, the benchmark data and the
# hand-written seeds: fuzz/corpus-formula/, fuzz/corpus-solution/, fuzz/corpus-run/.
# A run seed is a problem file, the byte 0xFE, then a solution (as WholeRunFuzz splits it).
set -euo pipefail

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$fuzz_dir")
benchmarks=$root/tests/data/benchmarks
max_bytes=65536

formula_dir=$fuzz_dir/corpus-formula
solution_dir=$fuzz_dir/corpus-solution
run_dir=$fuzz_dir/corpus-run
mkdir -p "$formula_dir" "$solution_dir" "$run_dir"

small() { [ "$(stat -c %s "$1")" -lt "$max_bytes" ]; }

# pair PROBLEM SOLUTION NAME: one run seed.
pair() {
    { cat "$1"; printf '\376'; cat "$2"; } > "$run_dir/$3"
}

for file in "$root"/examples/*.mod "$benchmarks"/formulas/* "$benchmarks"/formulas/kn/* \
            "$fuzz_dir"/seeds/formula-*; do
    [ -f "$file" ] && small "$file" && cp "$file" "$formula_dir/$(basename "$file")"
done
for file in "$root"/examples/*.sol "$benchmarks"/solutions/* "$fuzz_dir"/seeds/solution-*; do
    [ -f "$file" ] && small "$file" && cp "$file" "$solution_dir/$(basename "$file")"
done

# Inputs at the length limits of the readers, too long to keep as seeds.
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
for count in 8191 8192 16383 16384; do
    { repeat ' ' "$count"; printf 'p1\n'; } > "$formula_dir/gen-blanks-$count"
    { printf '#'; repeat 'c' $((count - 2)); printf '\np1\n'; } > "$formula_dir/gen-comment-$count"
    { printf 'p'; repeat '7' $((count - 1)); printf ' & p2\n'; } > "$formula_dir/gen-identifier-$count"
    { printf '[r'; repeat '1' $((count - 3)); printf ']p1\n'; } > "$formula_dir/gen-box-$count"
done
{ printf 's SATISFIABLE\nv 2 2\nv'; repeat ' ' 100000; printf '1 -2\nv 2\nv r w0 w1\n'; } \
    > "$solution_dir/gen-long-line"
{
    printf 's SATISFIABLE\nv 1 1000\n'
    for ((world = 0; world < 1000; world++)); do printf 'v %d\n' $(((world % 2) * 2 - 1)); done
    for ((world = 999; world > 0; world--)); do printf 'v r w%d w%d\n' $((world - 1)) "$world"; done
} > "$solution_dir/gen-many-worlds"

# Every benchmark answer with the formula it answers, when both are small.
for solution in "$benchmarks"/solutions/*.sol; do
    name=$(basename "$solution" .sol)
    for problem in "$benchmarks/formulas/$name".* "$benchmarks/formulas/kn/$name".*; do
        [ -f "$problem" ] && small "$problem" && pair "$problem" "$solution" "bench-$name"
    done
done
# Each example answer with each example formula, and each formula seed with each solution seed.
for problem in "$root"/examples/*.mod "$fuzz_dir"/seeds/formula-*; do
    for solution in "$root"/examples/*.sol "$fuzz_dir"/seeds/solution-*; do
        pair "$problem" "$solution" "$(basename "$problem")-$(basename "$solution")"
    done
done

echo "corpora: $(ls "$formula_dir" | wc -l) formulas, $(ls "$solution_dir" | wc -l) solutions," \
     "$(ls "$run_dir" | wc -l) runs"
