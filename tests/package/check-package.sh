#!/usr/bin/env bash
# Unpacks a Debian package into a scratch root as dpkg would install it, and checks that a desktop
# finds the program there: the launcher entry names a binary and an icon the package holds, each
# icon is the size its folder says, and the package names what the program needs at run time.
#
#   check-package.sh DEB
set -euo pipefail

deb=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in dpkg-deb desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done
[ -f "$deb" ] || fail "no package at $deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Package names in a relation field, without versions or alternatives' bars.
names() {
    dpkg-deb -f "$deb" "$1" | sed -e 's/[,|]/\n/g' | sed -e 's/(.*)//' -e 's/[[:space:]]//g' | grep -v '^$' || true
}
depends=$(names Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qx "$p" <<<"$depends" || fail "Depends lacks $p: $(dpkg-deb -f "$deb" Depends)"
done
[ "$(names Recommends | sort | tr '\n' ' ')" = "fonts-wine qt6-translations-l10n " ] ||
    fail "Recommends is not fonts-wine and qt6-translations-l10n: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Package)" = brenmo ] || fail "package name: $(dpkg-deb -f "$deb" Package)"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share

entries=("$share"/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] ||
    fail "expected one launcher entry in usr/share/applications, found: ${entries[*]}"
entry=${entries[0]}
# Hints included: a remark on the entry is a fault of it.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate complains about the launcher entry: $report"

key() { sed -n "s/^$1=//p" "$entry"; }
exec_line=$(key Exec)
case $exec_line in
*[[:space:]%]*) fail "Exec passes arguments: '$exec_line'" ;;
esac
# A desktop finds the program on its path, which in Debian holds /usr/games as well as /usr/bin.
program=
for dir in usr/bin usr/games; do
    [ -e "$root/$dir/$exec_line" ] && program=$dir/$exec_line
done
[ -n "$program" ] || fail "Exec=$exec_line is not a program in usr/bin or usr/games of the package"
[ -x "$root/$program" ] || fail "$program is not executable"
[ "$(head -c 4 "$root/$program" | od -An -c | tr -d ' ')" = '177ELF' ] ||
    fail "$program is not an executable file"

icon=$(key Icon)
[ -n "$icon" ] || fail "the launcher entry names no icon"
svg=$share/icons/hicolor/scalable/apps/$icon.svg
[ -f "$svg" ] || fail "no scalable icon $icon.svg in the hicolor theme"
grep -q '<svg' "$svg" || fail "$icon.svg is not an SVG drawing"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 32 48; do
    [ -f "$share/icons/hicolor/${size}x$size/apps/$icon.png" ] || fail "no ${size}x$size icon"
done
for png in "$share"/icons/hicolor/*/apps/"$icon".png; do
    folder=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(png_size "$png")" = "$folder" ] || fail "$png is $(png_size "$png")"
done

echo "ok: $(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
