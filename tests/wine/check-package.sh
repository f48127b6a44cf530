#!/usr/bin/env bash
# Checks the Windows packages as files, before anything runs them:
#
#   check-package.sh PACKAGE-DIR OBJDUMP
#
# - the zip holds exactly the folder brenmo-VERSION-win64;
# - the folder holds the program, the Qt libraries and plugins, Qt's Russian translation, the
#   runtime, the licences and notices;
# - every DLL that the program, the libraries and the plugins import is in the folder or is one
#   of Windows' own (none of which is named lib*, Qt6* or zlib*);
# - brenmo.exe is a GUI program (no console window) with its icon in every size, its version
#   information and its manifest;
# - the installer is a 64-bit Windows program.
set -euo pipefail
package=$1
objdump=$2

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

zips=("$package"/brenmo-*-win64.zip)
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || fail "no zip in $package"
name=$(basename "${zips[0]}" .zip)
folder=$package/$name
[ -d "$folder" ] || fail "no folder $folder"

in_zip=$(unzip -Z1 "${zips[0]}" | grep -v '/$' | LC_ALL=C sort)
in_folder=$(cd "$package" && find "$name" -type f | LC_ALL=C sort)
[ "$in_zip" = "$in_folder" ] || fail "the zip and the folder differ: $(diff <(echo "$in_zip") <(echo "$in_folder"))"

for file in brenmo.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll qt.conf translations/qtbase_ru.qm \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll LICENSE.txt \
    notices/Qt.txt notices/Qt/LGPL-3.0-only.txt notices/Qt/GPL-3.0-only.txt \
    notices/MinGW-runtime.txt notices/MinGW-runtime/gcc-runtime-copyright.txt \
    notices/MinGW-runtime/mingw-w64-copyright.txt; do
    [ -s "$folder/$file" ] || fail "the folder has no $file"
done
# Nothing for tests, no debugging symbols.
unwanted=$(cd "$folder" && find . -iname '*Test*.dll' -o -iname '*offscreen*' -o -iname '*.debug')
[ -z "$unwanted" ] || fail "the folder holds $unwanted"
grep -q 'apt-get source qt6-base=' "$folder/notices/Qt.txt" || fail "Qt's notice says not where its source is"
while read -r binary; do
    if grep -q '\.debug_' <<<"$("$objdump" -h "$folder/$binary")"; then
        fail "$binary carries debugging information"
    fi
done < <(cd "$folder" && find . \( -iname '*.dll' -o -iname '*.exe' \) | sed 's|^\./||')

shipped=$(cd "$folder" && find . -iname '*.dll' -printf '%f\n' | tr '[:upper:]' '[:lower:]')
system=()
imported=()
while read -r binary; do
    while read -r dll; do
        lower=$(echo "$dll" | tr '[:upper:]' '[:lower:]')
        imported+=("$lower")
        if ! grep -qxF "$lower" <<<"$shipped"; then
            case $lower in
            lib* | qt6* | zlib*) fail "$binary imports $dll, which the folder lacks" ;;
            *) system+=("$lower") ;;
            esac
        fi
    done < <("$objdump" -p "$folder/$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(cd "$folder" && find . \( -iname '*.dll' -o -iname '*.exe' \) | sed 's|^\./||')
echo "Windows' own DLLs imported: $(printf '%s\n' "${system[@]}" | sort -u | tr '\n' ' ')"
# Every library beside the program is imported by something shipped; only the plugins in their
# folders are loaded by name.
while read -r dll; do
    printf '%s\n' "${imported[@]}" | grep -qxF "$(echo "$dll" | tr '[:upper:]' '[:lower:]')" ||
        fail "$dll is shipped, but nothing shipped imports it"
done < <(cd "$folder" && find . -maxdepth 1 -iname '*.dll' -printf '%f\n')

grep -q 'Subsystem\s*00000002' <<<"$("$objdump" -p "$folder/brenmo.exe")" ||
    fail "brenmo.exe is not a GUI program"
manifest=$(wrestool -x --raw --type=24 --name=1 "$folder/brenmo.exe")
for text in '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>PerMonitorV2' \
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' 'level="asInvoker"'; do
    grep -qF "$text" <<<"$manifest" || fail "the manifest lacks '$text'"
done
version=$(wrestool -x --raw --type=16 "$folder/brenmo.exe" | tr -d '\000')
for text in 'ProductName' 'Brenmo' 'ProductVersion' "${name#brenmo-}" 'MIT License'; do
    text=${text%-win64}
    grep -qaF "$text" <<<"$version" || fail "the version information lacks '$text'"
done
icon=$(mktemp)
trap 'rm -f "$icon"' EXIT
wrestool -x --type=14 "$folder/brenmo.exe" >"$icon"
sizes=$(icotool -l "$icon" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16 20 24 32 40 48 64 128 256 " ] || fail "the icon's sizes are: $sizes"

setup=$package/$name-setup.exe
[ -f "$setup" ] || fail "no installer $setup"
grep -q 'pei-x86-64' <<<"$("$objdump" -f "$setup")" || fail "the installer is not a 64-bit program"

echo "$name: $(wc -l <<<"$in_folder") files; zip $(stat -c %s "${zips[0]}") bytes, installer $(stat -c %s "$setup") bytes"
