#!/usr/bin/env bash
# Packs the Debian package of a build folder and puts it at DEB, a name that, unlike the one CPack
# gives it, holds no version or architecture, for the checks that read it.
#
#   build-package.sh BUILD_DIR DEB
set -euo pipefail

build=$1
deb=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v cpack >/dev/null || fail "cpack is missing (scripts/deps.sh installs it)"

out=$(dirname "$deb")/cpack
rm -rf "$out" "$deb"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    fail "cpack did not build the package"
fi
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "expected one .deb, found: ${debs[*]}"
fi
mv "${debs[0]}" "$deb"
echo "ok: $(basename "${debs[0]}")"
