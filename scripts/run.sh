#!/usr/bin/env bash
# Builds Brenmo (optimised) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run
# A first configuration leaves the tests and benchmarks out, so that none of their libraries is
# needed; a build folder that scripts/test.sh configured keeps them.
flags=()
[ -f build/CMakeCache.txt ] || flags=(-DBUILD_TESTING=OFF -DBRENMO_BENCHMARKS=OFF)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${flags[@]}" >/dev/null
cmake --build build --target brenmo
exec build/brenmo
