#!/usr/bin/env bash
# Usage: fuzz/run.sh SECONDS [TARGET...]
# Builds the fuzz targets with clang++, makes the seed corpora if they are missing, and runs
# each target (all four by default) for SECONDS on its corpus and dictionary. Exits non-zero
# when a target found anything: a crash, leak, timeout or out-of-memory input (kept with the log
# under BUILD/artifacts/TARGET-TIME/, BUILD being build-fuzz or $MODALCHECK_FUZZ_BUILD), or a
# non-zero exit of the fuzzer. MODALCHECK_FUZZ_FLAGS adds libFuzzer options (e.g. -fork=4).
set -uo pipefail

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [FormulaReaderFuzz|SolutionReaderFuzz|WholeRunFuzz|DeciderFuzz...]" >&2
    exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(FormulaReaderFuzz SolutionReaderFuzz WholeRunFuzz DeciderFuzz)

for target in "${targets[@]}"; do
    case $target in
    FormulaReaderFuzz | SolutionReaderFuzz | WholeRunFuzz | DeciderFuzz) ;;
    *) echo "unknown target $target" >&2; exit 2 ;;
    esac
done

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$fuzz_dir")
build=${MODALCHECK_FUZZ_BUILD:-$root/build-fuzz}

mkdir -p "$build"
CXX=clang++ cmake -S "$root" -B "$build" -DMODALCHECK_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 2; }
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" > "$build/build.log" 2>&1 ||
    { tail -n 40 "$build/build.log" >&2; exit 2; }

[ -d "$fuzz_dir/corpus-formula" ] && [ -d "$fuzz_dir/corpus-solution" ] &&
    [ -d "$fuzz_dir/corpus-run" ] || bash "$fuzz_dir/make-corpus.sh" || exit 2

read -ra extra_flags <<< "${MODALCHECK_FUZZ_FLAGS:-}"
started=$(date +%Y%m%d-%H%M%S)
failed=0
for target in "${targets[@]}"; do
    case $target in
    FormulaReaderFuzz) corpus=formula dict=formula.dict max_len=65536 ;;
    DeciderFuzz) corpus=formula dict=formula.dict max_len=4096 ;;
    SolutionReaderFuzz) corpus=solution dict=solution.dict max_len=131072 ;;
    WholeRunFuzz) corpus=run dict=run.dict max_len=65536 ;;
    esac
    artifacts=$build/artifacts/$target-$started
    mkdir -p "$artifacts"
    log=$artifacts/fuzz.log
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/fuzz/$target" "$fuzz_dir/corpus-$corpus" -dict="$fuzz_dir/$dict" \
        -max_total_time="$seconds" -close_fd_mask=3 -timeout=10 -rss_limit_mb=4096 \
        -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra_flags[@]}" \
        > "$log" 2>&1
    status=$?
    findings=$(find "$artifacts" -maxdepth 1 -type f \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    # the final statistics, or with -fork the last progress line
    execs=$(awk '/^stat::number_of_executed_units/ {print $2}' "$log" | tail -n 1)
    [ -n "$execs" ] || execs=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
    execs=${execs:-0}
    if [ "$status" -ne 0 ] || [ "$findings" -gt 0 ]; then
        result="FAILED (exit $status, $findings findings in $artifacts, log $log)"
        failed=1
    else
        result="ok"
    fi
    echo "$target: $execs executions in $seconds s ($((execs / (seconds > 0 ? seconds : 1)))/s): $result"
done
exit $failed
