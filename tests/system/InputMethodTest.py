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

from atspi_program import TIMEOUT, Atspi, Failure, Grid, Program, Skip, Steps, ask_to_close, \
    check, click_until, focused, focused_editor, print_logs, showing, start, stop, text_of, \
    wait_for, walk, xdotool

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
        # A dead key, then a letter: IBus composes them into one character and commits it, which
        # opens the cell; the dead key alone only starts composing.
        self.name_keys = [("key", "dead_acute e"), ("type", "clair")]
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
        self.name_keys = [("type", "M"), ("type", "ark")]
        self.typed_name = "Mark"

    def close(self):
        stop(self.server)
        self.log.close()


def press(kind, what):
    if kind == "key":
        xdotool("key", "--delay", "80", *what.split())
    else:
        xdotool("type", "--delay", "80", what)


def enter(program, grid, row, caption, keys, expected):
    """Clicks a cell and waits for it to have the keyboard; types its first key and waits for the
    cell to open with the keyboard in it, types the rest and waits for the open cell to read what
    was meant; then Return, and waits for the cell to hold it."""
    cell = grid.cell(row, caption)
    click_until(cell, "the cell to have the keyboard", lambda: focused(cell))
    press(*keys[0])
    editor = wait_for("the cell to open with the keyboard", lambda: focused_editor(program.root))
    for key in keys[1:]:
        press(*key)
    wait_for("the open cell to read %r" % expected, lambda: text_of(editor) == expected,
             now=lambda: "it reads %r" % text_of(editor))
    xdotool("key", "Return")
    wait_for("the cell to hold %r" % expected, lambda: grid.text(row, caption) == expected,
             now=lambda: "it holds %r" % grid.text(row, caption))
    program.check_alive("after typing %r into %r" % (expected, caption))


def error_box_has_keyboard(program):
    for node in walk(program.root):
        if node.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG) and showing(node) and \
                node.get_name() == "Brenmo":
            return any(part.get_role() == Atspi.Role.PUSH_BUTTON and focused(part)
                       for part in walk(node))
    return False


def run(desktop, path, home, steps):
    with Program(path, home, desktop.program_env) as program:
        with steps("the name typed into the catalogue"):
            program.menu("Типы юнитов")
            units = Grid(program.table("Типы юнитов"))
            row = units.row_of("Название", "Ополченец")
            enter(program, units, row, "Название", desktop.name_keys, desktop.typed_name)

        battle = None
        for unit, caption, amount in ((ATTACK[0], "Атакует", ATTACK[1]),
                                      (DEFEND[0], "Защищается", DEFEND[1])):
            with steps("%d %s typed into %r" % (amount, unit, caption)):
                if battle is None:
                    program.menu("Калькулятор битв")
                    battle = Grid(program.table("Калькулятор мочилова"))
                enter(program, battle, battle.row_of("Тип юнита", unit), caption,
                      [("type", str(amount)[0]), ("type", str(amount)[1:])], str(amount))

        with steps("the results"):
            def results_shown():
                return all(tuple(battle.text(battle.row_of("Тип юнита", unit), c)
                                 for c in RESULT_COLUMNS) == expected
                           for unit, expected in RESULTS.items())
            click_until(program.button("Результат"), "the results %r" % RESULTS, results_shown)

        with steps("a refused amount"):
            row = battle.row_of("Тип юнита", "Мечник")
            cell = battle.cell(row, "Атакует")
            click_until(cell, "the cell to have the keyboard", lambda: focused(cell))
            xdotool("type", "a")
            editor = wait_for("the cell to open with the keyboard",
                              lambda: focused_editor(program.root))
            xdotool("type", "--delay", "80", "bc")
            wait_for("the open cell to read 'abc'", lambda: text_of(editor) == "abc")
            xdotool("key", "Return")
            box = wait_for("the error box", program.error_box)
            check("'abc' is not a valid integer value" in box, "the box says %r" % box)

        with steps("the error box closed, the refused text abandoned"):
            wait_for("the error box to have the keyboard", lambda: error_box_has_keyboard(program))
            xdotool("key", "Return")
            wait_for("the error box to close", lambda: program.error_box() is None)
            program.check_alive("after the error box")
            # The compositor hands the keyboard back to the main window a while after the box's
            # surface is gone; keys typed before then are lost.
            wait_for("the keyboard back in the open cell",
                     lambda: (lambda e: e and text_of(e) == "abc")(focused_editor(program.root)))
            xdotool("key", "Escape")
            wait_for("the cell to close", lambda: focused(cell))
            xdotool("key", "Escape")
            wait_for("the row's edit to end", lambda: "editing" not in Atspi.Table.get_row_header(
                battle.table, row).get_name())
            program.check_alive("after Escape")

        # A Wayland client is asked to close by its compositor, which kiosk mode never does.
        if program.env.get("QT_QPA_PLATFORM") != "wayland":
            with steps("the program closed"):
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
            run(desktop, sys.argv[2], work, Steps())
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
