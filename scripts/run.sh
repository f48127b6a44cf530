#!/usr/bin/env bash
# Builds Brenmo (optimised) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/common.sh

scripts/deps.sh run
build_program
exec build/brenmo
