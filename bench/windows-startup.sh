#!/usr/bin/env bash
# Start-up of the Windows program under Wine against the floor of a bare Qt Widgets program: both
# from a copy of the program's folder, so that they load the very same libraries and plugins
# (bench/windows-startup.py does the timing).
#
#     bench/windows-startup.sh [RUNS]        (default 15; after scripts/windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-windows
package=$(ls -d "$build"/package/brenmo-*-win64 2>/dev/null | head -1)
[ -n "$package" ] || {
    echo "no Windows program in $build/package: run scripts/windows.sh first" >&2
    exit 1
}
cmake -S . -B "$build" -DBRENMO_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target bare_qt >/dev/null

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$package"/. "$folder/"
cp "$build/bench/bare_qt.exe" "$folder/"
tests/wine/run.sh --template "$build/wine-template" bench/windows-startup.py "$folder" "${1:-15}"
