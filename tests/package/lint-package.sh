#!/usr/bin/env bash
# Runs a distribution's own checker on the Debian package: Debian's (lintian) on the package file,
# or AppStream's on the tree it installs, with the launcher entry and icons beside the metainfo.
# Either must report no error and no warning; informational remarks are shown and pass. A machine
# without the checker skips the test (exit 77); scripts/deps.sh installs both.
#
#   lint-package.sh lintian|appstream DEB
set -euo pipefail

checker=$1
deb=$2
case $checker in
lintian) tool=lintian ;;
appstream) tool=appstreamcli ;;
*)
    echo "unknown checker $checker" >&2
    exit 2
    ;;
esac
if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/deps.sh installs it)"
    exit 77
fi
[ -f "$deb" ] || {
    echo "FAIL: no package at $deb" >&2
    exit 1
}

case $checker in
lintian)
    # Root is how CI runs; lintian's remark about it says nothing of the package.
    lintian --display-info --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)
    ;;
appstream)
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    dpkg-deb -x "$deb" "$scratch"
    [ -n "$(find "$scratch/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)" ] || {
        echo "FAIL: the package installs no metainfo file" >&2
        exit 1
    }
    appstreamcli validate-tree --no-net "$scratch"
    ;;
esac
