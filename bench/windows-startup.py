#!/usr/bin/python3
"""Start-up of the Windows program under Wine against the floor of a bare Qt Widgets program
(bench/BareQt.cpp), both from one folder with the same libraries beside them: the time from
starting each until its main window "TEST" is mapped, and the peak resident memory of its process
at that moment, as medians of RUNS runs taken in turn (brenmo, bare, brenmo, bare, ...).

    tests/wine/run.sh --template DIR bench/windows-startup.py FOLDER [RUNS]

bench/windows-startup.sh makes the folder and runs this. run.sh gives it a Wine prefix, a running
wineserver and an Xvfb of their own; openbox frames the windows, as a desktop would. Each start is
timed by looking for the mapped window every 5 ms. Figures, not a test.
"""
import os
import statistics
import subprocess
import sys
import time

TIMEOUT = 60
PROGRAMS = ("brenmo.exe", "bare_qt.exe")


def mapped():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^TEST$"],
                           capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def process_of(name):
    """The Linux process that runs the Windows program, by its command line."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if name in command and "winedevice" not in command:
            return int(pid)
    return None


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def timed(folder, name):
    started = time.monotonic()
    process = subprocess.Popen(["wine", os.path.join(folder, name)], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    while not mapped():
        if time.monotonic() - started > TIMEOUT or process.poll() is not None:
            raise SystemExit("%s mapped no window" % name)
        time.sleep(0.005)
    elapsed = (time.monotonic() - started) * 1000
    pid = process_of(name)
    memory = peak_kb(pid) if pid else 0
    process.terminate()
    subprocess.run(["wine", "taskkill", "/f", "/im", name], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    process.wait(TIMEOUT)
    while mapped() or process_of(name):
        time.sleep(0.05)
    return elapsed, memory


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for name in PROGRAMS:  # warm the caches
            timed(folder, name)
            timed(folder, name)
        times = {name: [] for name in PROGRAMS}
        memory = {name: [] for name in PROGRAMS}
        load_before = os.getloadavg()[0]
        for _ in range(runs):
            for name in PROGRAMS:
                ms, kb = timed(folder, name)
                times[name].append(ms)
                memory[name].append(kb)
        load_after = os.getloadavg()[0]
    finally:
        manager.terminate()
        manager.wait(TIMEOUT)
    t = {name: statistics.median(times[name]) for name in PROGRAMS}
    m = {name: statistics.median(memory[name]) / 1024 for name in PROGRAMS}
    print("Start-up under Wine, medians of %d runs each, taken in turn (load %.2f -> %.2f)"
          % (runs, load_before, load_after))
    print("%-10s %18s %20s" % ("", "mapped after (ms)", "peak resident (MB)"))
    print("%-10s %18.1f %20.1f" % ("brenmo", t["brenmo.exe"], m["brenmo.exe"]))
    print("%-10s %18.1f %20.1f" % ("bare Qt", t["bare_qt.exe"], m["bare_qt.exe"]))
    print("%-10s %17.3fx %19.3fx" % ("ratio", t["brenmo.exe"] / t["bare_qt.exe"],
                                     m["brenmo.exe"] / m["bare_qt.exe"]))


if __name__ == "__main__":
    main()
