#!/usr/bin/python3
"""The real program on X11 while another program holds the clipboard and the primary selection
and never answers for them, as a hung program does. Every request the program makes costs it one
of Qt's five-second waits, frozen: the grid's context menu must make none, and each paste (the
block paste with Ctrl+V, then Ctrl+V, Shift+Insert and the middle button into an open cell) one
at most. After each the program must take keys again, and it ends as usual.

Run it under with-xvfb.sh and with-a11y-bus.sh, with the program's path as its argument.
"""
import subprocess
import sys
import tempfile

from atspi_program import TIMEOUT, Atspi, Failure, Grid, Program, Steps, ask_to_close, check, \
    click_until, focused, focused_editor, text_of, wait_for, xdotool
from silent_clipboard_owner import SilentClipboardOwner


def visible_windows(*search):
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", *search],
                              capture_output=True, text=True).stdout.split())


def shown_menu(program):
    """The program's popup menu on the screen, if any: a window of its own beside the main
    window. (Qt's accessibility tree leaves popups out.)"""
    return visible_windows("--pid", str(program.process.pid)) - visible_windows("--name", "^TEST$")


def run(path, home, steps):
    owner = SilentClipboardOwner()
    with Program(path, home) as program:
        with steps("the battle grid's cell chosen"):
            program.menu("Калькулятор битв")
            battle = Grid(program.table("Калькулятор мочилова"))
            row = battle.row_of("Тип юнита", "Мечник")
            cell = battle.cell(row, "Атакует")
            click_until(cell, "the cell to have the keyboard", lambda: focused(cell))

        with steps("the grid's context menu"):
            xdotool("key", "shift+F10")
            wait_for("the grid's menu", lambda: shown_menu(program))
            check(owner.requests() == 0,
                  "opening the menu asked the clipboard %d times" % owner.requests())
            xdotool("key", "Escape")
            wait_for("the menu to close", lambda: not shown_menu(program))

        typed = ""
        pastes = (("Ctrl+V into the grid", ["key", "ctrl+v"]),
                  ("Ctrl+V into the open cell", ["key", "ctrl+v"]),
                  ("Shift+Insert into the open cell", ["key", "shift+Insert"]),
                  ("the middle button into the open cell", ["click", "2"]))
        for count, (name, paste) in enumerate(pastes, 1):
            with steps(name):
                if paste[0] == "click":
                    editor = focused_editor(program.root)
                    extents = editor.get_extents(Atspi.CoordType.SCREEN)
                    xdotool("mousemove", str(extents.x + extents.width // 2),
                            str(extents.y + extents.height // 2))
                xdotool(*paste)
                wait_for("the paste to ask the clipboard", lambda: owner.requests() >= count)
                # A key typed after the paste shows once the program has done with it: had it
                # asked again, the request would have reached the owner by then.
                # The first opens the cell; End goes past what a middle click left of the cursor.
                typed += str(count)
                xdotool("key", *(["End"] if count > 1 else []), str(count))
                wait_for("the open cell to read %r" % typed, lambda: (lambda e: e and text_of(
                    e) == typed)(focused_editor(program.root)))
                check(owner.requests() == count, "%d requests to the clipboard's owner after %d "
                      "pastes" % (owner.requests(), count))

        with steps("the program closed"):
            xdotool("key", "Escape")
            wait_for("the cell to close", lambda: focused(cell))
            xdotool("key", "Escape")
            ask_to_close("TEST")
            code = program.process.wait(timeout=TIMEOUT)
            check(code == 0, "the program ended with %d" % code)


def main():
    if len(sys.argv) != 2:
        print("usage: SilentClipboardTest.py PROGRAM", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as home:
        try:
            run(sys.argv[1], home, Steps())
        except Failure as failure:
            print("FAIL: %s" % failure, file=sys.stderr)
            return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
