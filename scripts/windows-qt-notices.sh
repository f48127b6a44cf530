#!/usr/bin/env bash
# Copies the licence texts of a Qt source tree that the Windows build ships with: Qt's own
# (LGPL-3, with the GPL-3 it builds on) and those of the third-party code compiled into the
# modules and plugins that are built (each with the qt_attribution.json that names it).
#
#   scripts/windows-qt-notices.sh QT-SOURCE DESTINATION
set -euo pipefail
source_dir=$1
destination=$2

mkdir -p "$destination/third-party"
cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$source_dir/LICENSES/GPL-3.0-only.txt" "$destination/"

# Code in folders of parts that are not built for Windows, or not built at all here.
not_built='/(android|gradle|wasm|xcb|dbus|network|cocoa|vulkan|VulkanMemoryAllocator|libpsl|libjpeg|forkfd)/'
(cd "$source_dir" && find src -name qt_attribution.json | sort) | while read -r attribution; do
    [[ /$attribution =~ $not_built ]] && continue
    folder=$(dirname "$attribution")
    target=$destination/third-party/${folder#src/}
    mkdir -p "$target"
    cp "$source_dir/$attribution" "$target/"
    { grep -o '"LicenseFile": *"[^"]*"' "$source_dir/$attribution" || true; } | sed 's/.*: *"\(.*\)"/\1/' |
        sort -u | while read -r licence; do
            cp "$source_dir/$folder/$licence" "$target/$(basename "$licence")"
        done
done
