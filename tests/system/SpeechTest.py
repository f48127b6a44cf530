#!/usr/bin/python3
"""What a real screen reader says while the user types into the grids: Debian's Orca, started by
the test with its debug output to a file, from which its speech is read.

Typing into a cell opens it; the reader must then say the column's caption and the row's unit, and
read what is typed after that. In the battle grid an amount, in the unit types grid a name and a
number. Moving down a row, it must say the new row's unit. Run it under with-xvfb.sh and with-a11y-bus.sh, with the program's path as its argument.
Orca is ended by its process id. Where Orca is not installed the test says so and is skipped (exit
status 77).
"""
import datetime
import os
import re
import shutil
import sys
import tempfile
import time

from atspi_program import Failure, Grid, Program, application_of, check, click, print_logs, start, \
    stop, wait_for, xdotool

SKIPPED = 77
# Orca's debug output: a time of day, and what it says.
SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?(\{.*\})?$")

# (menu command, grid, row's unit, column, first key, next key, the unit of the row below)
CASES = [
    ("Калькулятор битв", "Калькулятор мочилова", "Гусар", "Атакует", "7", "5", "Латник"),
    ("Типы юнитов", "Типы юнитов", "Мечник", "Название", "K", "a", "Латник"),
    ("Типы юнитов", "Типы юнитов", "Лучник", "Сила атаки", "4", "2", "Арбалетчик"),
]


class Orca:
    """Orca writes its debug output in blocks: what it said is read once it has ended."""

    def __init__(self, work, env):
        self.log = os.path.join(work, "orca-debug.out")
        prefs = os.path.join(work, "orca-prefs")
        os.mkdir(prefs)
        self.output = open(os.path.join(work, "orca.out"), "w")
        self.process = start(["orca", "--replace", "--user-prefs", prefs, "--debug-file", self.log],
                             self.output, env)
        wait_for("Orca on the accessibility bus", lambda: application_of(self.process.pid),
                 timeout=60)
        # It listens once it has set up its speech and braille, which it does not tell.
        time.sleep(5)

    def close(self):
        stop(self.process, grace=20)
        self.output.close()

    def spoken(self):
        """What Orca said, with the time of day (in seconds) it said it."""
        said = []
        with open(self.log, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = SPOKEN.search(line)
                if m:
                    at = int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
                    said.append((at, m.group(4).strip()))
        return said


def now():
    t = datetime.datetime.now()
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6


def typing_starts(program, case):
    """Opens a cell by typing into it, then types one more key, then abandons it and moves a row
    down (twice over); returns when the case began (before its menu command), when the typing started and
    when the move did."""
    command, table, unit, column, first, then, _ = case
    began = now()
    program.menu(command)
    grid = Grid(program.table(table))
    click(grid.cell(grid.row_of(grid.captions[0], unit), column))
    time.sleep(2)
    started = now()
    xdotool("type", first)
    time.sleep(3)
    xdotool("type", then)
    time.sleep(2)
    xdotool("key", "--delay", "150", "Escape", "Escape")
    time.sleep(2)
    moved = now()
    # Orca reads the whole row, its unit first, when it knows the key was Up or Down; it hears of
    # the key from the accessibility registry and of the move from the program, and on a busy
    # machine the move can come first (Qt then logs keyEventError), when it reads the cell alone.
    # The move is made twice, so that one race lost does not fail the test.
    for key in ("Down", "Up", "Down"):
        xdotool("key", key)
        time.sleep(3)
    return began, started, moved


def check_said(case, said, moving):
    _, _, unit, column, first, then, below = case
    text = " | ".join(said)
    naming = [i for i, line in enumerate(said) if column in line]
    check(naming, "the column %r was not said: %s" % (column, text))
    start = naming[0]
    check(any(unit in line for line in said[start:start + 3]),
          "the row's unit %r was not said with the column: %s" % (unit, text))
    check(any(line.strip() == then for line in said[start + 1:]),
          "%r, typed after the cell opened, was not read: %s" % (then, text))
    check(any(below in line for line in moving),
          "moving down to %r, it was not said: %s" % (below, " | ".join(moving)))


def main():
    if len(sys.argv) != 2:
        print("usage: SpeechTest.py PROGRAM", file=sys.stderr)
        return 2
    if not shutil.which("orca"):
        print("SKIP: Debian's orca is not installed")
        return SKIPPED
    with tempfile.TemporaryDirectory() as work:
        orca = None
        try:
            with Program(sys.argv[1], work) as program:
                orca = Orca(work, dict(program.env))
                times = [typing_starts(program, case) for case in CASES]
                program.check_alive("at the end")
                orca.close()
                said = orca.spoken()
                # A slow run (a sanitizer build, a busy machine) can make Orca speak after the
                # pause that follows a key: what it says is the step's until the next step begins.
                ends = [began for began, _, _ in times[1:]] + [float("inf")]
                for case, (_, start, moved), end in zip(CASES, times, ends):
                    lines = [text for at, text in said if start <= at < moved]
                    moving = [text for at, text in said if moved <= at < end]
                    print("%s, typing into %s: %s" % (case[1], case[3], " | ".join(lines)))
                    print("%s, a row down: %s" % (case[1], " | ".join(moving)))
                    check_said(case, lines, moving)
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
