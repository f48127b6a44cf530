#!/usr/bin/env bash
# Cross-builds Brenmo for 64-bit Windows on Debian, from this tree, and packs it:
#
#   scripts/windows.sh         the program, build-windows/package/brenmo-VERSION-win64.zip and
#                              build-windows/package/brenmo-VERSION-win64-setup.exe
#   scripts/windows.sh test    that with the test suites, then every test under Wine
#
# Qt for Windows is built first if it is not in the cache (scripts/windows-qt.sh; most of an
# hour the first time). BRENMO_WINDOWS_QT names another Qt for Windows of the same version.
set -euo pipefail
cd "$(dirname "$0")/.."

task=${1:-package}
case $task in
package) testing=OFF deps=windows ;;
test) testing=ON deps=windows-test ;;
*)
    echo "usage: $0 [package|test]" >&2
    exit 2
    ;;
esac

. scripts/common.sh

scripts/deps.sh "$deps"
qt=$windows_qt_prefix
scripts/windows-qt.sh "$qt"

build=build-windows
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DBRENMO_WINDOWS_QT="$qt" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$testing" -DBRENMO_BENCHMARKS=OFF \
    -DBRENMO_WERROR="$werror" >/dev/null
nice cmake --build "$build" -j "$(nproc)"
scripts/windows-package.sh "$build"

if [ "$task" = test ]; then
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
fi
