#!/usr/bin/env bash
# Starts the program on the X display in DISPLAY and checks that its main window hands the window
# manager our icon, in the sizes title bars and task bars ask for. Without the compiled-in icon Qt
# sets none and the desktop shows a generic one.
#
#   check-window-icon.sh PROGRAM
set -euo pipefail

program=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in xprop xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done

scratch=$(mktemp -d)
app=
cleanup() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/runtime"
HOME=$scratch XDG_CONFIG_HOME=$scratch/.config XDG_RUNTIME_DIR=$scratch/runtime \
    QT_QPA_PLATFORM=xcb "$program" >"$scratch/log" 2>&1 &
app=$!

# The icon is set before the window is shown, so it must be there once the window is mapped.
shown=
for _ in $(seq 300); do
    if xwininfo -name TEST 2>/dev/null | grep -q 'Map State: IsViewable'; then
        shown=1
        break
    fi
    kill -0 "$app" 2>/dev/null || {
        cat "$scratch/log" >&2
        fail "the program ended before showing its window"
    }
    sleep 0.1
done
[ -n "$shown" ] || fail "the window TEST was not shown within 30 seconds"
icons=$(xprop -name TEST _NET_WM_ICON | grep -ao 'Icon ([0-9]* x [0-9]*)' || true)
[ -n "$icons" ] || fail "the window TEST carries no icon"
for size in 16 32; do
    grep -qx "Icon ($size x $size)" <<<"$icons" || fail "no ${size}x$size icon among: $icons"
done
echo "ok: $(tr '\n' ' ' <<<"$icons")"
