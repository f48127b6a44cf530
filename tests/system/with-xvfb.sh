#!/usr/bin/env bash
# Runs a command against a private Xvfb server of 1280 × 1024 pixels, or of the size given:
#
#     with-xvfb.sh [--screen WIDTHxHEIGHT] COMMAND [ARGUMENT…]
#
# The display number is drawn at random from a high range and the server proves it owns it by
# starting: X clients on Linux reach a server through an abstract socket, whose namespace a
# chroot or container shares with the host, so a low number that looks free here may belong to
# another server. Tests running side by side never share one.
set -euo pipefail

screen=1280x1024
if [ "${1:-}" = --screen ]; then
    screen=$2
    shift 2
fi

dir=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT

for _ in $(seq 30); do
    number=$((200 + RANDOM % 3000))
    rm -f "$dir/display"
    # -noreset: otherwise the server resets whenever its last client leaves, and a test that
    # connects again (one application object per test function) can arrive mid-reset.
    Xvfb ":$number" -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset \
        3>"$dir/display" 2>"$dir/log" &
    server=$!
    for _ in $(seq 200); do
        [ -s "$dir/display" ] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    [ -s "$dir/display" ] && break
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
done
[ -n "$server" ] || { echo "Xvfb did not start" >&2; cat "$dir/log" >&2; exit 1; }

DISPLAY=:$(head -n 1 "$dir/display")
export DISPLAY
status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "-- Xvfb on $DISPLAY ($(kill -0 "$server" 2>/dev/null && echo running || echo gone)):" >&2
    cat "$dir/log" >&2
fi
exit "$status"
