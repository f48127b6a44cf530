#!/usr/bin/env bash
# Runs a command against a private Xvfb server of 1280 × 1024 pixels, on a display number the
# server picks itself, so that tests running side by side never share one.
set -euo pipefail

dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT

for _ in $(seq 200); do
    [ -s "$dir/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$dir/log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; cat "$dir/log" >&2; exit 1; }

DISPLAY=:$(head -n 1 "$dir/display")
export DISPLAY
status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "-- Xvfb on $DISPLAY ($(kill -0 "$server" 2>/dev/null && echo running || echo gone)):" >&2
    cat "$dir/log" >&2
fi
exit "$status"
