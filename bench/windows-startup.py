#!/usr/bin/python3
"""Start-up of the Windows program under Wine against the Linux program: the time from starting
each until its main window "TEST" is mapped on the same X server, as medians of RUNS runs taken in
turn, and their ratio.

    tests/wine/run.sh --template DIR bench/windows-startup.py LINUX-BRENMO WINDOWS-BRENMO [RUNS]

run.sh gives it a Wine prefix, a running wineserver and an Xvfb of their own; each start is timed
the same way on both sides, by looking for the mapped window every 10 ms. Figures, not a test.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

TIMEOUT = 60


def mapped():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^TEST$"],
                           capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def timed(command, env):
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    while True:
        if mapped():
            elapsed = time.monotonic() - started
            break
        if time.monotonic() - started > TIMEOUT or process.poll() is not None:
            raise SystemExit("%s mapped no window" % command[-1])
        time.sleep(0.01)
    process.terminate()
    process.wait(TIMEOUT)
    # Wine's process ends with the one it started.
    while mapped():
        time.sleep(0.05)
    return elapsed * 1000


def main():
    linux, windows = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    home = tempfile.mkdtemp()
    linux_env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                     QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS="disabled:")
    commands = {"Linux": ([linux], linux_env), "Wine": (["wine", windows], dict(os.environ))}
    for command, env in commands.values():
        timed(command, env)  # warm the caches
    times = {name: [] for name in commands}
    load_before = os.getloadavg()[0]
    for _ in range(runs):
        for name, (command, env) in commands.items():
            times[name].append(timed(command, env))
    load_after = os.getloadavg()[0]
    linux_ms = statistics.median(times["Linux"])
    wine_ms = statistics.median(times["Wine"])
    print("Main window mapped after (ms), medians of %d runs taken in turn (load %.2f -> %.2f)"
          % (runs, load_before, load_after))
    print("Linux  %8.0f   %s" % (linux_ms, " ".join("%.0f" % t for t in times["Linux"])))
    print("Wine   %8.0f   %s" % (wine_ms, " ".join("%.0f" % t for t in times["Wine"])))
    print("ratio  %8.2fx" % (wine_ms / linux_ms))


if __name__ == "__main__":
    main()
