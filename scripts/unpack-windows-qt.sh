#!/usr/bin/env bash
# Puts Qt for Windows into the cache folder that scripts/windows-qt.sh builds it into, from an
# archive of that very build, so that the Windows side can be built and tested at once:
#
#   scripts/unpack-windows-qt.sh ARCHIVE     ARCHIVE.sha256 beside it holds its checksum
#
# A cache that holds a finished build is left as it is. The archive must match its checksum.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/common.sh

archive=$1
prefix=$windows_qt_prefix

if [ -f "$prefix/.brenmo-qt-complete" ]; then
    echo "Qt for Windows: $prefix"
    exit 0
fi
if [ ! -f "$archive" ] || [ ! -f "$archive.sha256" ]; then
    echo "no Qt for Windows in $prefix, and no $archive with its checksum to unpack" >&2
    exit 1
fi

scripts/deps.sh windows
(cd "$(dirname "$archive")" && sha256sum --check --quiet "$(basename "$archive").sha256")
# Some of its files name the folder they were built in: it goes exactly there.
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
tar -xJf "$archive" -C "$(dirname "$prefix")"
if [ ! -f "$prefix/.brenmo-qt-complete" ]; then
    echo "$archive does not hold $(basename "$prefix") with its finished-build stamp" >&2
    exit 1
fi
echo "Qt for Windows unpacked into $prefix"
