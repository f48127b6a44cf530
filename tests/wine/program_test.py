#!/usr/bin/python3
"""The real Windows program under Wine, as a user meets it: unpacked from the zip, or installed
by the installer. Keys are real X input (xdotool); the clipboard is read from the X side (xclip).

    program_test.py CASE PACKAGE-FOLDER

CASE is one of the functions named in CASES below; PACKAGE-FOLDER holds the zip and the
installer (scripts/windows-package.sh). Run it under wine/run.sh, which gives it a Wine prefix
(WINEPREFIX) and an X server (DISPLAY) of its own, and ends both afterwards.
"""
import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

TIMEOUT = 60  # seconds; Wine starts slowly on a busy machine
TITLE = "TEST"
CAPTION = "Brenmo"

# The worked battle typed here and its results: Кирасир attack 10; Арбалетчик defend 10;
# Ополченец defend 20. The sheet lists the unit types in reverse catalogue order.
SHEET = ["Кирасир", "Гусар", "Латник", "Мечник", "Арбалетчик", "Лучник", "Алебардиец",
         "Копейщик", "Ополченец"]
HEADER = ["Тип юнита", "Атакует", "Потери ат.", "Остаток ат.", "Защищается", "Потери защ.",
          "Остаток защ."]
# (unit, attack, defend) typed; the rows' results (LOST_A, REST_A, LOST_D, REST_D).
WORKED_BATTLE = [("Кирасир", 10, None), ("Арбалетчик", None, 10), ("Ополченец", None, 20)]
WORKED_RESULTS = {"Кирасир": (2, 8, 0, 0), "Арбалетчик": (0, 0, 4, 6),
                  "Ополченец": (0, 0, 9, 11)}
# The case that tells extended precision from double: 36 × the double nearest 1/9 truncates to 3.
EXACT_BATTLE = [("Ополченец", 24, 36)]
EXACT_RESULTS = {"Ополченец": (24, 0, 3, 33)}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT, **kwargs)


def xdotool(*args):
    result = run("xdotool", *args)
    check(result.returncode == 0, "xdotool %s: %s" % (" ".join(args), result.stderr.strip()))
    return result.stdout


def windows_named(title):
    """The X windows, mapped, whose title is exactly this."""
    result = run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title))
    return result.stdout.split()


def visible_windows():
    """Every mapped top-level window on the X display."""
    return set(run("xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--name", "").stdout
               .split())


def geometry(window):
    out = xdotool("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def screen_size():
    out = run("xdpyinfo").stdout
    width, height = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", out).groups()
    return int(width), int(height)


def keys(window, *names):
    """Real key presses to the program's focused window. They queue in order on the X server and
    the program takes them in that order, a window opened by one key before the next: nothing to
    wait for between them."""
    xdotool("windowfocus", "--sync", window)
    for name in names:
        xdotool("key", "--clearmodifiers", name)


def type_number(window, number):
    keys(window, *list(str(number)))


def prefix():
    return pathlib.Path(os.environ["WINEPREFIX"])


def user_folder():
    return prefix() / "drive_c" / "users" / os.environ.get("USER", "root")


def roaming():
    return user_folder() / "AppData" / "Roaming"


class Program:
    """brenmo.exe started under Wine."""

    def __init__(self, exe, start=()):
        self.process = subprocess.Popen(["wine", *start, str(exe)], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)

    def running(self):
        return self.process.poll() is None

    def main_window(self):
        return wait_for("the main window %r" % TITLE, lambda: windows_named(TITLE))[0]

    def close(self, window):
        """Alt+F4, as a user closes a window."""
        keys(window, "alt+F4")
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end when its main window was closed")


def unpack(package, into):
    """The zip's one folder, unpacked as a user unpacks it."""
    zips = sorted(package.glob("brenmo-*-win64.zip"))
    check(len(zips) == 1, "one zip expected in %s, found %s" % (package, zips))
    with zipfile.ZipFile(zips[0]) as archive:
        archive.extractall(into)
    folders = [p for p in into.iterdir() if p.is_dir()]
    check(len(folders) == 1 and folders[0].name == zips[0].stem,
          "the zip holds one folder named after it")
    return folders[0] / "brenmo.exe"


def open_calculator(window):
    """Alt activates the menu bar; Down opens "Вся фигня" on its first entry. The calculator
    comes up with the keyboard in its grid, as a window brought up from the menu does."""
    shown = visible_windows()
    keys(window, "alt", "Down")
    # The menu is a window of its own: Wine gives it the keyboard once it is up, and gives it
    # back once it is gone; keys typed in between are lost.
    wait_for("the menu to open", lambda: visible_windows() - shown)
    keys(window, "Down", "Return")
    wait_for("the menu to close", lambda: not visible_windows() - shown)


def type_battle(window, amounts):
    """Types each amount into its cell: Ctrl+Home goes to the first row's first column."""
    keys(window, "ctrl+Home")
    row = 0
    for unit, attack, defend in amounts:
        target = SHEET.index(unit)
        keys(window, *(["Down"] * (target - row)))
        row = target
        keys(window, "Home")
        if attack is not None:
            keys(window, "Right")
            type_number(window, attack)
            keys(window, "Return", "Home")
        if defend is not None:
            keys(window, *(["Right"] * HEADER.index("Защищается")))
            type_number(window, defend)
            keys(window, "Return", "Home")


def press_result_and_copy(window, before=""):
    """Tab leaves the grid for "Сброс", Tab again reaches "Результат"; back in the grid,
    Ctrl+Shift+C copies every row shown. `before` is what the clipboard held until then."""
    keys(window, "Tab", "Tab", "space", "shift+Tab", "shift+Tab", "ctrl+shift+c")

    def copied():
        text = run("xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING").stdout
        return text if text and text != before else None

    return wait_for("the copied rows on the clipboard", copied)


def offered():
    """What the clipboard's owner offers, and the bytes of each text form: a wrong text on the
    clipboard says whether the program or the conversion to X got it wrong."""
    targets = run("xclip", "-o", "-selection", "clipboard", "-t", "TARGETS").stdout.split()
    forms = {}
    for target in ("UTF8_STRING", "STRING", "text/plain", "COMPOUND_TEXT"):
        if target in targets:
            data = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target],
                                  capture_output=True, timeout=TIMEOUT).stdout
            forms[target] = data[:40]
    return "%s %r" % (targets, forms)


def rows_of(text):
    return [line.split("\t") for line in text.replace("\r\n", "\n").strip("\n").split("\n")]


def check_results(rows, amounts, results):
    check(rows[0] == HEADER, "copied header: %r; the clipboard offers %s" % (rows[0], offered()))
    check([r[0] for r in rows[1:]] == SHEET, "copied rows: %r" % [r[0] for r in rows[1:]])
    typed = {unit: (attack, defend) for unit, attack, defend in amounts}
    for row in rows[1:]:
        unit = row[0]
        attack, defend = typed.get(unit, (None, None))
        lost_a, rest_a, lost_d, rest_d = results.get(unit, (0, 0, 0, 0))
        expected = [unit, "" if attack is None else str(attack), str(lost_a), str(rest_a),
                    "" if defend is None else str(defend), str(lost_d), str(rest_d)]
        # An amount never typed may show as empty or as 0.
        shown = [("" if i in (1, 4) and v == "0" else v) for i, v in enumerate(row)]
        check(shown == expected, "row %s: %r, expected %r" % (unit, row, expected))


def check_data_folder():
    folder = roaming() / "Brenmo"
    check(folder.is_dir(), "no data folder %s" % folder)
    check(list(folder.iterdir()) == [], "the data folder holds %s" % list(folder.iterdir()))


# The cases -------------------------------------------------------------------------------------

def battle(package, work):
    """The main window maps centred; the data folder is made; a typed battle gives the worked
    results, and the exact-result case its exact values; closing ends the program."""
    exe = unpack(package, work)
    program = Program(exe)
    window = program.main_window()
    check_data_folder()
    x, y, width, height = geometry(window)
    screen_width, screen_height = screen_size()
    # Centred on the desktop, within a pixel of rounding, whatever the frame Wine draws.
    check(abs((screen_width - width) - 2 * x) <= 2 and abs((screen_height - height) - 2 * y) <= 50,
          "main window at %d,%d size %dx%d on %dx%d" % (x, y, width, height, screen_width,
                                                         screen_height))
    open_calculator(window)
    type_battle(window, WORKED_BATTLE)
    worked = press_result_and_copy(window)
    check_results(rows_of(worked), WORKED_BATTLE, WORKED_RESULTS)
    # "Сброс" starts again from an empty sheet.
    keys(window, "Tab", "space", "shift+Tab")
    type_battle(window, EXACT_BATTLE)
    check_results(rows_of(press_result_and_copy(window, worked)), EXACT_BATTLE, EXACT_RESULTS)
    check(program.close(window) == 0, "exit status")
    check_data_folder()


def cyrillic_user(package, work):
    """A user name outside the ANSI code page: the data folder lands in that user's own roaming
    folder, with the name intact."""
    check(not os.environ.get("USER", "").isascii(), "run with --user and a Cyrillic name")
    program = Program(unpack(package, work))
    window = program.main_window()
    check_data_folder()
    check(program.close(window) == 0, "exit status")


def malformed_settings(package, work):
    """A malformed Brenmo.xml: one box captioned "Brenmo" at start, then the program runs on; the
    file is left as it was."""
    folder = roaming() / "Brenmo"
    folder.mkdir(parents=True)
    settings = folder / "Brenmo.xml"
    settings.write_bytes(b"<?xml version=\"1.0\"?>\n<settings>\n  <window></windows>\n")
    os.utime(settings, (981173106, 981173106))
    before = (hashlib.sha256(settings.read_bytes()).hexdigest(), settings.stat().st_mtime_ns)

    program = Program(unpack(package, work))
    box = wait_for("the error box", lambda: windows_named(CAPTION))
    check(len(box) == 1, "one error box expected, %d shown" % len(box))
    keys(box[0], "Return")
    # The settings are read before the main window is shown: a second box would come before it.
    window = program.main_window()
    wait_for("the error box to go", lambda: not windows_named(CAPTION))
    check(program.running() and not windows_named(CAPTION), "the program runs on, no more boxes")
    check(program.close(window) == 0, "exit status")
    after = (hashlib.sha256(settings.read_bytes()).hexdigest(), settings.stat().st_mtime_ns)
    check(after == before, "the settings file changed")


class WindowManager:
    """Debian's openbox on the test's X server while the block runs: maximizing and minimizing a
    window is the window manager's work on X, for Wine's windows as for any other."""

    def __init__(self, home):
        home.mkdir()
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ,
                                        HOME=str(home), XDG_CONFIG_HOME=str(home / "config"),
                                        XDG_CACHE_HOME=str(home / "cache")),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def __enter__(self):
        def managing():
            check(self.process.poll() is None, "openbox ended")
            return run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout.count("window id")
        try:
            wait_for("openbox to manage the screen", managing)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(TIMEOUT)


def window_state(window):
    """The window's ICCCM state (Normal, Iconic) and its EWMH state atoms."""
    out = run("xprop", "-id", window, "WM_STATE", "_NET_WM_STATE").stdout
    state = re.search(r"window state: (\w+)", out)
    return state.group(1) if state else None, set(re.findall(r"_NET_WM_STATE_\w+", out))


def start_request(package, work):
    """A start request for a maximized or a minimized window (a shortcut's "Run" setting; here
    Windows' own start command) is honoured, and the window comes back from it centred."""
    exe = unpack(package, work)
    screen_width, screen_height = screen_size()
    with WindowManager(work / "openbox"):
        # The request reaches the window manager as it maps the window: minimized, it is
        # iconic and not mapped; brought back, it is the normal size, centred.
        program = Program(exe, start=("start", "/wait", "/min", "/unix"))
        window = wait_for("the minimized main window", lambda: next(
            (w for w in run("xdotool", "search", "--name", "^%s$" % TITLE).stdout.split()
             if window_state(w)[0] == "Iconic"), None))
        check(not windows_named(TITLE), "start /min showed the main window")
        check(program.running(), "the program ended")
        xdotool("windowactivate", "--sync", window)
        # Wine moves it back from where it keeps minimized windows once it is mapped.
        seen = []

        def centred():
            seen.append(geometry(window))
            x, _, width, _ = seen[-1]
            return windows_named(TITLE) and abs(x + width / 2 - screen_width / 2) <= 2
        try:
            wait_for("the restored main window, centred", centred, timeout=10)
        except Failure:
            raise Failure("restored from start /min: %dx%d at %d,%d on %dx%d" % (
                seen[-1][2], seen[-1][3], seen[-1][0], seen[-1][1], screen_width, screen_height))
        check(seen[-1][2] < screen_width, "restored from start /min, the window is maximized")
        check(program.close(window) == 0, "exit status after start /min")

        program = Program(exe, start=("start", "/wait", "/max", "/unix"))
        window = program.main_window()
        wait_for("the maximized state",
                 lambda: "_NET_WM_STATE_MAXIMIZED_HORZ" in window_state(window)[1])
        x, y, width, height = geometry(window)
        check(width == screen_width and height >= screen_height - 60,
              "start /max gave %dx%d at %d,%d on %dx%d" % (width, height, x, y, screen_width,
                                                           screen_height))
        check(program.close(window) == 0, "exit status after start /max")


def installer(package, work):
    """The installer, run silently, installs for this user; the installed program starts; while
    it runs, uninstalling and installing fail and change nothing; once it is closed, the
    uninstaller removes it all and leaves the data folder."""
    setups = sorted(package.glob("brenmo-*-win64-setup.exe"))
    check(len(setups) == 1, "one installer expected, found %s" % setups)
    folder = user_folder() / "AppData" / "Local" / "Programs" / "Brenmo"
    shortcut = roaming() / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "Brenmo.lnk"
    key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brenmo"

    result = subprocess.run(["wine", str(setups[0]), "/S"], capture_output=True, text=True,
                            timeout=4 * TIMEOUT)
    check(result.returncode == 0, "the installer failed: %s" % result.stderr[-2000:])
    stage = sorted(package.glob("brenmo-*-win64"))[0]
    shipped = sorted(str(p.relative_to(stage)) for p in stage.rglob("*") if p.is_file())
    installed = sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file())
    check(installed == sorted(shipped + ["uninstall.exe"]),
          "installed files differ: %s" % sorted(set(installed) ^ set(shipped)))
    check(shortcut.is_file(), "no Start menu entry %s" % shortcut)
    listed = run("wine", "reg", "query", key, "/v", "DisplayName").stdout
    check("Brenmo" in listed, "not in the installed apps: %r" % listed)
    uninstall = run("wine", "reg", "query", key, "/v", "UninstallString").stdout
    check("uninstall.exe" in uninstall, "no uninstaller registered: %r" % uninstall)

    program = Program(folder / "brenmo.exe")
    window = program.main_window()
    check_data_folder()

    # While it runs, neither the uninstaller nor the installer run silently changes anything:
    # each fails. The uninstaller runs in place (_?=), so that its exit code is its own.
    def state():
        files = {str(p.relative_to(folder)): (p.stat().st_size, p.stat().st_mtime_ns)
                 for p in folder.rglob("*") if p.is_file()}
        listed = run("wine", "reg", "query", key, "/v", "UninstallString").returncode == 0
        return files, listed, shortcut.is_file()

    before = state()
    where = run("winepath", "-w", str(folder)).stdout.strip()
    result = subprocess.run(["wine", str(folder / "uninstall.exe"), "/S", "_?=" + where],
                            capture_output=True, text=True, timeout=4 * TIMEOUT)
    check(result.returncode != 0, "uninstalling a running program reported success")
    check(state() == before, "uninstalling a running program changed it")
    result = subprocess.run(["wine", str(setups[0]), "/S"], capture_output=True, text=True,
                            timeout=4 * TIMEOUT)
    check(result.returncode != 0, "installing over a running program reported success")
    check(state() == before, "installing over a running program changed it")
    check(program.running(), "the program was stopped")
    check(program.close(window) == 0, "exit status")

    # The uninstaller copies itself away and runs from there; it is done when the folder is gone.
    run("wine", str(folder / "uninstall.exe"), "/S")
    wait_for("the uninstaller to remove the program", lambda: not folder.exists())
    check(not shortcut.exists(), "the Start menu entry is left")
    gone = run("wine", "reg", "query", key)
    check(gone.returncode != 0, "still in the installed apps: %r" % gone.stdout)
    check_data_folder()


CASES = {f.__name__: f for f in (battle, cyrillic_user, malformed_settings, start_request,
                                 installer)}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        print("usage: program_test.py {%s} PACKAGE-FOLDER" % ",".join(CASES), file=sys.stderr)
        return 2
    # The start request is a window manager's to carry out on X.
    extra = ("xprop", "openbox") if sys.argv[1] == "start_request" else ()
    for tool in ("xdotool", "xclip", "xdpyinfo") + extra:
        if shutil.which(tool) is None:
            print("SKIPPED: %s is not installed (scripts/deps.sh windows-test)" % tool)
            return 77
    work = pathlib.Path(tempfile.mkdtemp(dir=prefix() / "drive_c"))
    try:
        CASES[sys.argv[1]](pathlib.Path(sys.argv[2]), work)
    except Failure as failure:
        print("FAILED:", failure, file=sys.stderr)
        return 1
    print("passed:", sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
