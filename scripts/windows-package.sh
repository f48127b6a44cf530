#!/usr/bin/env bash
# Packs a Windows build of Brenmo (scripts/windows.sh makes one) into BUILD-DIR/package:
#
#   brenmo-VERSION-win64.zip        the folder brenmo-VERSION-win64, which runs where it is unpacked
#   brenmo-VERSION-win64-setup.exe  the installer (NSIS): per user, no administrator rights
#
#   scripts/windows-package.sh BUILD-DIR
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)

version=$(sed -n 's/^project(brenmo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
name=brenmo-$version-win64
out=$build/package
stage=$out/$name

rm -rf "$out"
mkdir -p "$out"
cmake --install "$build" --prefix "$stage" --strip >/dev/null
# The libraries as well: the runtime's come with their debugging information.
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
find "$stage" -iname '*.dll' -exec "$strip" --strip-unneeded {} +

# The zip: the folder itself, so that unpacking it anywhere gives one folder.
(cd "$out" && zip -q -r -X -9 "$name.zip" "$name")

# The installer installs and uninstalls exactly the files of the folder.
list=$out/files
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$list"
{
    current=
    while read -r file; do
        dir=$(dirname "$file")
        [ "$dir" = . ] && dir=
        if [ "$dir" != "$current" ]; then
            echo "SetOutPath \"\$INSTDIR${dir:+\\${dir//\//\\}}\""
            current=$dir
        fi
        echo "File \"$stage/$file\""
    done <"$list"
} >"$list.install.nsh"
while read -r file; do
    echo "Delete \"\$INSTDIR\\${file//\//\\}\""
done <"$list" >"$list.uninstall.nsh"
# Folders, deepest first.
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) |
    while read -r dir; do
        echo "RMDir \"\$INSTDIR\\${dir//\//\\}\""
    done >"$list.folders.nsh"

makensis -V2 -NOCD \
    "-DVERSION=$version" "-DSTAGE=$stage" "-DFILES=$list" \
    "-DICON=$build/data/windows/brenmo.ico" "-DOUTFILE=$out/$name-setup.exe" \
    "$source_dir/data/windows/brenmo.nsi"

echo "$out/$name.zip: $(stat -c %s "$out/$name.zip") bytes"
echo "$out/$name-setup.exe: $(stat -c %s "$out/$name-setup.exe") bytes"
