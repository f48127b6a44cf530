#!/usr/bin/env bash
# Builds the fuzzers in fuzz/ with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for the given number of seconds (default 600), starting from the seed corpus in
# the tree. The corpus is copied to a scratch folder, so the tree is not written; an input that
# fails is kept in fuzz-out/ and the run fails.
#
#   scripts/fuzz.sh [seconds] [target...]      targets: field_text settings_document pasted_block
#                                                       input_method
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(field_text settings_document pasted_block input_method)

scripts/deps.sh

. scripts/common.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRENMO_FUZZ=ON -DBRENMO_WERROR="$werror" >/dev/null
cmake --build build-fuzz --target "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# What fontconfig keeps until the process ends is no leak of ours (the fuzzers that show text).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p fuzz-out

failed=0
for target in "${targets[@]}"; do
    corpus=$scratch/$target
    mkdir -p "$corpus"
    cp -R "fuzz/corpus/$target/." "$corpus/"
    log=fuzz-out/$target.log
    echo "== Fuzzing $target for ${seconds}s =="
    if build-fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="fuzz-out/$target-" "$corpus" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "$target: ${runs:-?} executions, nothing found"
    else
        failed=1
        tail -n 60 "$log"
        echo "$target: FAILED; the input is in fuzz-out/, the full log in $log" >&2
    fi
done
exit $failed
