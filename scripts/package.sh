#!/usr/bin/env bash
# Builds Brenmo (optimised) and packs it as a Debian package into build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/common.sh

scripts/deps.sh package
build_program
cpack --config build/CPackConfig.cmake -B build/package
