#!/usr/bin/env bash
# Start-up of brenmo against the floor of a bare Qt Widgets program (bench/BareQt.cpp): the time
# from starting each until its main window is mapped, and its peak resident memory at that moment
# (with the processor time it had used by then, to tell computing from waiting),
# as medians over RUNS runs taken in turn (brenmo, bare, brenmo, bare, …) under one private Xvfb.
#
#     bench/startup.sh [RUNS] [BUILD_DIR]        (defaults: 15 runs, build)
#
# Both programs run with the same environment: the xcb platform, no session bus, no desktop (so
# the same generic platform theme), a fresh empty HOME. bench/StartupWatcher.cpp does the timing:
# it watches the root window for the mapping of a window whose _NET_WM_PID is the program's.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-15}
build=${2:-build}

if [ "${BRENMO_STARTUP_UNDER_XVFB:-}" != 1 ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENMO_BENCHMARKS=ON >/dev/null
    cmake --build "$build" --target brenmo bare_qt startup_watcher >/dev/null
    BRENMO_STARTUP_UNDER_XVFB=1 exec tests/system/with-xvfb.sh "$0" "$runs" "$build"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"

run() {
    env -i DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$home/run" PATH=/usr/bin:/bin \
        LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$build/bench/startup_watcher" "$1"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

programs=("$build/brenmo" "$build/bench/bare_qt")
# Warm the font and file caches for both before anything counts.
for program in "${programs[@]}"; do
    run "$program" >/dev/null
    run "$program" >/dev/null
done

load_before=$(cut -d' ' -f1 /proc/loadavg)
declare -A times memory processor
for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do
        read -r ms kb cpu < <(run "$program")
        times[$program]+="$ms"$'\n'
        memory[$program]+="$kb"$'\n'
        processor[$program]+="$cpu"$'\n'
    done
done
load_after=$(cut -d' ' -f1 /proc/loadavg)

a=${programs[0]}
b=${programs[1]}
ta=$(printf '%s' "${times[$a]}" | median)
tb=$(printf '%s' "${times[$b]}" | median)
ma=$(printf '%s' "${memory[$a]}" | median)
mb=$(printf '%s' "${memory[$b]}" | median)
ca=$(printf '%s' "${processor[$a]}" | median)
cb=$(printf '%s' "${processor[$b]}" | median)

echo "Start-up under Xvfb, medians of $runs runs each, taken in turn (load $load_before -> $load_after)"
awk -v ta="$ta" -v tb="$tb" -v ma="$ma" -v mb="$mb" -v ca="$ca" -v cb="$cb" 'BEGIN {
    printf "%-10s %18s %20s %20s\n", "", "mapped after (ms)", "peak resident (MB)", "processor time (ms)"
    printf "%-10s %18.1f %20.1f %20.1f\n", "brenmo", ta, ma / 1024, ca
    printf "%-10s %18.1f %20.1f %20.1f\n", "bare Qt", tb, mb / 1024, cb
    printf "%-10s %17.3fx %19.3fx %19.3fx\n", "ratio", ta / tb, ma / mb, ca / cb
    printf "%-10s %17.2fx %19.2fx\n", "target", 1.05, 1.05
}'
