#!/usr/bin/python3
"""The real program typed into through a real input method, with real key presses:

    InputMethodTest.py ibus PROGRAM      IBus on X11: ibus-daemon with its "xkb:us::eng" engine
    InputMethodTest.py wayland PROGRAM   natively on Wayland: weston with its text-input, through
                                         Qt's Wayland platform

A name typed into the catalogue (with a dead key under IBus), the amounts of one of the worked
battles typed into the battle grid, "Результат" pressed: the grid reads that battle's results. A
refused amount gives the error box, and the program lives on and ends as usual. Everything is read
through AT-SPI. Run it under with-xvfb.sh and with-a11y-bus.sh; the servers it needs it starts
itself and ends by their process ids. Where one of them is not installed it says so and is skipped
(exit status 77).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from atspi_program import TIMEOUT, Failure, Grid, Program, Skip, ask_to_close, check, click, \
    print_logs, start, stop, wait_for, xdotool

SKIPPED = 77

# The worked battle "defenderStronger": 20 Гусар attack 30 Копейщик. LOST_A, REST_A, LOST_D,
# REST_D of each row.
ATTACK = ("Гусар", 20)
DEFEND = ("Копейщик", 30)
RESULTS = {"Гусар": ("12", "8", "0", "0"), "Копейщик": ("0", "0", "6", "24")}
RESULT_COLUMNS = ("Потери ат.", "Остаток ат.", "Потери защ.", "Остаток защ.")


class IBus:
    """ibus-daemon on the test's session bus, its engine set; the program uses it."""
    name = "IBus"

    def __init__(self, work):
        if not shutil.which("ibus-daemon") or not shutil.which("ibus"):
            raise Skip("Debian's ibus is not installed")
        self.log = open(os.path.join(work, "ibus.log"), "w")
        env = dict(os.environ, HOME=work)
        self.daemon = start(["ibus-daemon", "--panel=disable", "--emoji-extension=disable",
                             "--replace", "--verbose"], self.log, env)

        def address():
            found = subprocess.run(["ibus", "address"], env=env, capture_output=True, text=True)
            text = found.stdout.strip()
            return text if found.returncode == 0 and text.startswith("unix:") else None

        env["IBUS_ADDRESS"] = wait_for("ibus-daemon's address", address)
        wait_for("the engine xkb:us::eng", lambda: subprocess.run(
            ["ibus", "engine", "xkb:us::eng"], env=env, capture_output=True).returncode == 0)
        self.program_env = {"QT_IM_MODULE": "ibus", "IBUS_ADDRESS": env["IBUS_ADDRESS"]}
        # A dead key, then a letter: IBus composes them into one character and commits it.
        self.name_keys = [("key", "dead_acute"), ("key", "e"), ("type", "clair")]
        self.typed_name = "\u00e9clair"

    def close(self):
        stop(self.daemon)
        self.log.close()


class Weston:
    """weston on the X display, its desktop shell with its own input method, which gives the
    program Wayland's text-input. Its output is smaller than the program's main window, which it
    therefore puts in its top left corner, where the accessibility tree's coordinates (relative to
    the window on Wayland) are the screen's."""
    name = "Wayland"

    def __init__(self, work):
        if not shutil.which("weston"):
            raise Skip("Debian's weston is not installed")
        plugins = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms"
        if not any(f.startswith("libqwayland") for f in os.listdir(plugins)
                   if os.path.isdir(plugins)):
            raise Skip("Qt's Wayland platform (Debian's qt6-wayland) is not installed")
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        config = os.path.join(work, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n")
        self.log = open(os.path.join(work, "weston.log"), "w")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        self.server = start(["weston", "--backend=x11-backend.so", "--use-pixman",
                             "--socket=brenmo-test", "--width=800", "--height=600",
                             "--config=" + config], self.log, env)
        wait_for("weston's socket",
                 lambda: os.path.exists(os.path.join(runtime, "brenmo-test")) or
                 self.server.poll() is not None)
        check(self.server.poll() is None, "weston ended at once")
        # The keyboard goes to weston's window on the X display.
        window = wait_for("weston's window", lambda: subprocess.run(
            ["xdotool", "search", "--class", "weston"], capture_output=True, text=True
        ).stdout.split())
        xdotool("windowfocus", window[0])
        # Without Qt's own title bar on Wayland, the window's top left corner is its contents'.
        self.program_env = {"QT_QPA_PLATFORM": "wayland", "XDG_RUNTIME_DIR": runtime,
                            "WAYLAND_DISPLAY": "brenmo-test",
                            "QT_WAYLAND_DISABLE_WINDOWDECORATION": "1"}
        self.name_keys = [("type", "Mark")]
        self.typed_name = "Mark"

    def close(self):
        stop(self.server)
        self.log.close()


def enter(program, grid, row, caption, keys):
    """Clicks a cell and types into it, then Return."""
    click(grid.cell(row, caption))
    time.sleep(0.3)
    for kind, what in keys:
        if kind == "key":
            xdotool("key", "--delay", "80", what)
        else:
            xdotool("type", "--delay", "80", what)
    xdotool("key", "Return")
    time.sleep(0.3)
    program.check_alive("typing %r into %r" % (keys, caption))


def run(desktop, path, home):
    with Program(path, home, desktop.program_env) as program:
        # The catalogue: a name, typed through the input method.
        program.menu("Типы юнитов")
        units = Grid(program.table("Типы юнитов"))
        row = units.row_of("Название", "Ополченец")
        enter(program, units, row, "Название", desktop.name_keys)
        wait_for("the name to read %r" % desktop.typed_name,
                 lambda: units.text(row, "Название") == desktop.typed_name)

        # The battle: the amounts, typed, then "Результат".
        program.menu("Калькулятор битв")
        battle = Grid(program.table("Калькулятор мочилова"))
        enter(program, battle, battle.row_of("Тип юнита", ATTACK[0]), "Атакует",
              [("type", str(ATTACK[1]))])
        enter(program, battle, battle.row_of("Тип юнита", DEFEND[0]), "Защищается",
              [("type", str(DEFEND[1]))])
        click(program.button("Результат"))
        for unit, expected in RESULTS.items():
            row = battle.row_of("Тип юнита", unit)
            wait_for("the results of %s to read %r" % (unit, expected), lambda: tuple(
                battle.text(row, c) for c in RESULT_COLUMNS) == expected)

        # A refused amount: the error box, and the program lives on.
        click(battle.cell(battle.row_of("Тип юнита", "Мечник"), "Атакует"))
        xdotool("type", "--delay", "80", "abc")
        xdotool("key", "Return")
        box = wait_for("the error box", program.error_box)
        check("'abc' is not a valid integer value" in box, "the box says %r" % box)
        xdotool("key", "Return")
        wait_for("the error box to close", lambda: program.error_box() is None)
        program.check_alive("after the error box")
        xdotool("key", "--delay", "100", "Escape", "Escape")
        time.sleep(0.3)
        program.check_alive("after Escape")

        # A Wayland client is asked to close by its compositor, which kiosk mode never does.
        if program.env.get("QT_QPA_PLATFORM") != "wayland":
            ask_to_close("TEST")
            code = program.process.wait(timeout=TIMEOUT)
            check(code == 0, "the program ended with %d" % code)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("ibus", "wayland"):
        print("usage: InputMethodTest.py ibus|wayland PROGRAM", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as work:
        desktop = None
        try:
            desktop = (IBus if sys.argv[1] == "ibus" else Weston)(work)
            run(desktop, sys.argv[2], work)
        except Skip as reason:
            print("SKIP: %s" % reason)
            return SKIPPED
        except Failure as failure:
            print("FAIL (%s): %s" % (desktop.name if desktop else sys.argv[1], failure),
                  file=sys.stderr)
            print_logs(work, ["ibus.log", "weston.log"])
            return 1
        finally:
            if desktop:
                desktop.close()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
