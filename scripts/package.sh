#!/usr/bin/env bash
# Builds Brenmo (optimised) and packs it as a Debian package into build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target brenmo
cpack --config build/CPackConfig.cmake -B build/package
