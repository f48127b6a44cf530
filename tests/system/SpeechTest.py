#!/usr/bin/python3
"""What a real screen reader says while the user types into the grids: Debian's Orca, started by
the test with its debug output to a file, from which its speech is read.

Typing into a cell opens it; the reader must then say the column's caption and the row's unit, and
read what is typed after that. In the battle grid an amount, in the unit types grid a name and a
number. Moving down a row, it must say the new row's unit. Each step waits for the program to act
and for Orca to say what it must, and a failure names the step and what Orca said. Run it under
with-xvfb.sh and with-a11y-bus.sh, with the program's path as its argument. Orca is ended by its
process id. Where Orca is not installed the test says so and is skipped (exit
status 77).
"""
import os
import re
import shutil
import sys
import tempfile

from atspi_program import Atspi, Failure, Grid, Program, Steps, check, click_until, \
    focused, print_logs, start, stop, wait_for, xdotool

SKIPPED = 77
# On a loaded machine Orca can fall far behind the program; a wait ends as soon as it speaks.
SPEECH_TIMEOUT = 90
# Orca's debug output: a time of day, and what it says.
SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?(\{.*\})?$")

# (menu command, grid, row's unit, column, first key, next key, the unit of the row below)
CASES = [
    ("Калькулятор битв", "Калькулятор мочилова", "Гусар", "Атакует", "7", "5", "Латник"),
    ("Типы юнитов", "Типы юнитов", "Мечник", "Название", "K", "a", "Латник"),
    ("Типы юнитов", "Типы юнитов", "Лучник", "Сила атаки", "4", "2", "Арбалетчик"),
]


# Orca run with its debug output line-buffered, so that what it says can be read as it says it:
# its own file object would write it in blocks.
LINE_BUFFERED_ORCA = """
import builtins, runpy, shutil, sys
log = sys.argv[1]
real_open = builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        kwargs["buffering"] = 1
    return real_open(file, mode, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path(shutil.which("orca"), run_name="__main__")
"""


class Orca:
    """Orca with its speech read from its debug output as it speaks."""

    def __init__(self, work, env):
        self.log = os.path.join(work, "orca-debug.out")
        prefs = os.path.join(work, "orca-prefs")
        os.mkdir(prefs)
        self.output = open(os.path.join(work, "orca.out"), "w")
        self.process = start([sys.executable, "-c", LINE_BUFFERED_ORCA, self.log, "--replace",
                              "--user-prefs", prefs, "--debug-file", self.log], self.output, env)
        # It listens once its registry's loop runs, which its debug output says.
        wait_for("Orca to listen", lambda: self.process.poll() is not None or
                 "ORCA: Starting ATSPI registry." in self.debug_output(), timeout=60)
        check(self.process.poll() is None, "Orca ended at once")

    def close(self):
        stop(self.process, grace=20)
        self.output.close()

    def debug_output(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """What Orca has said so far, line by line."""
        return [m.group(4).strip() for m in map(SPOKEN.search, self.debug_output().splitlines())
                if m]

    def wait_to_say(self, what, since, said, timeout=SPEECH_TIMEOUT):
        """Waits for what Orca said after its first `since` lines to be what said() looks for,
        and returns those lines."""
        def heard():
            lines = self.spoken()[since:]
            return lines if said(lines) else None
        return wait_for("Orca to say " + what, heard, timeout, now=lambda: "it said: " +
                        " | ".join(self.spoken()[since:]))


def row_read(unit):
    """Orca reads a row it moves to cell by cell, its unit first."""
    return lambda lines: unit + "." in lines


def cell_named(column, unit):
    """Orca names the open cell by its column, and its row by the unit just after."""
    return lambda lines: any(column in line and any(unit in later for later in lines[i:i + 3])
                             for i, line in enumerate(lines))


def typing_into(program, orca, case):
    """Clicks a cell, opens it by typing into it, types one more key, abandons it and moves a row
    down; at each step waits for the program, then for Orca to say what it must. Returns what
    Orca said while the cell was open and after the move."""
    command, table, unit, column, first, then, below = case
    program.menu(command)
    grid = Grid(program.table(table))
    row = grid.row_of(grid.captions[0], unit)
    cell = grid.cell(row, column)
    # On a loaded machine Orca now and then hears nothing of a focus it should follow (seen
    # about once in five runs beside a build, never alone): then the focus goes to another row
    # and back, which it reads afresh.
    other = grid.cell(row - 1 if row > 0 else row + 1, column)
    for attempt in range(3):
        mark = len(orca.spoken())
        click_until(cell, "the cell to have the keyboard", lambda: focused(cell))
        try:
            orca.wait_to_say("the clicked row, %r first" % unit, mark, row_read(unit),
                             timeout=15 if attempt < 2 else SPEECH_TIMEOUT)
            break
        except Failure:
            if attempt == 2:
                raise
            click_until(other, "another row's cell to have the keyboard",
                        lambda: focused(other))

    mark = len(orca.spoken())
    xdotool("type", first)
    orca.wait_to_say("the column %r with the unit %r" % (column, unit), mark,
                     cell_named(column, unit))
    xdotool("type", then)
    typing = orca.wait_to_say("%r, typed after the cell opened" % then, mark,
                              lambda lines: then in lines)

    xdotool("key", "Escape")
    wait_for("the cell to close", lambda: focused(cell))
    xdotool("key", "Escape")
    wait_for("the row's edit to end", lambda: "editing" not in Atspi.Table.get_row_header(
        grid.table, row).get_name())

    # Orca reads the whole row, its unit first, when it knows the key was Up or Down; it hears of
    # the key from the accessibility registry and of the move from the program, and on a busy
    # machine the move can come first (Qt then logs keyEventError), when it reads the cell alone.
    # One race lost is made up for by moving back and down again.
    mark = len(orca.spoken())
    xdotool("key", "Down")
    try:
        return typing, orca.wait_to_say("the row below, %r" % below, mark, row_read(below),
                                        timeout=10)
    except Failure:
        xdotool("key", "Up")
        orca.wait_to_say("the row back, %r" % unit, mark, row_read(unit))
        mark = len(orca.spoken())
        xdotool("key", "Down")
        return typing, orca.wait_to_say("the row below, %r" % below, mark, row_read(below))


def main():
    if len(sys.argv) != 2:
        print("usage: SpeechTest.py PROGRAM", file=sys.stderr)
        return 2
    if not shutil.which("orca"):
        print("SKIP: Debian's orca is not installed")
        return SKIPPED
    with tempfile.TemporaryDirectory() as work:
        orca = None
        steps = Steps()
        try:
            with Program(sys.argv[1], work) as program:
                orca = Orca(work, dict(program.env))
                for case in CASES:
                    with steps("typing into %s of %s" % (case[3], case[1])):
                        typing, moving = typing_into(program, orca, case)
                    print("%s, typing into %s: %s" % (case[1], case[3], " | ".join(typing)))
                    print("%s, a row down: %s" % (case[1], " | ".join(moving)))
                program.check_alive("at the end")
        except Failure as failure:
            print("FAIL: %s" % failure, file=sys.stderr)
            print_logs(work, ["orca.out"])
            return 1
        finally:
            if orca:
                orca.close()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
