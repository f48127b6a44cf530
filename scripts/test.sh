#!/usr/bin/env bash
# Checks the formatting, then builds and runs every test twice: in a plain optimised build, and in
# a build with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run.
# Then runs each fuzzer for 30 seconds (scripts/fuzz.sh runs them longer), and builds and tests
# the Windows program under Wine where Qt for Windows is cached (always in CI).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/common.sh

scripts/deps.sh test

jobs=$(nproc)

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DBRENMO_WERROR="$werror" -DBUILD_TESTING=ON \
        -DBRENMO_BENCHMARKS=ON "$@" >/dev/null
    cmake --build "$dir"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== Formatting (.clang-format) =="
if git rev-parse --git-dir >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
else
    find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run -Werror

echo "== Plain optimised build =="
run_suite build -DCMAKE_BUILD_TYPE=Release

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DBRENMO_SANITIZE=ON

echo "== Fuzzers, 30 seconds each =="
scripts/fuzz.sh 30

echo "== Windows build, tested under Wine =="
# Qt for Windows takes most of an hour to build (scripts/windows-qt.sh), more than a run can
# spare: the Windows side is built and tested where that build is cached.
if [ -f "$windows_qt_prefix/.brenmo-qt-complete" ]; then
    scripts/windows.sh test
elif [ "${CI:-}" = true ]; then
    # CI puts it there first (.ci/run): a run without it would pass without testing Windows.
    echo "no Qt for Windows in $windows_qt_prefix: CI must build and test the Windows side" >&2
    exit 1
else
    echo "Windows build skipped: no Qt for Windows in $windows_qt_prefix (scripts/windows-qt.sh builds it)"
fi

echo "All tests passed, plain, under sanitizers, under the fuzzers and on Windows where it can."
