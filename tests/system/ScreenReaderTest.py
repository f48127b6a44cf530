#!/usr/bin/python3
"""The real program read through AT-SPI, as a screen reader reads it, while the user types into a
cell of the battle grid: the object with the keyboard focus is an editable text whose parent is
the grid's table, named by the column's caption, standing at that cell's row and column, and what
is typed is announced as text changes of that object.

Run it under with-xvfb.sh and with-a11y-bus.sh, with the program's path as its argument. Needs
Debian's python3-gi with the Atspi typelib (python3-pyatspi) and xdotool. Keys and clicks are real
X input, as a person's are.
"""
import os
import sys
import tempfile

from atspi_program import TIMEOUT, Atspi, Failure, Program, ask_to_close, check, click, same, \
    wait_for, walk, xdotool

TABLE = "Калькулятор мочилова"
COLUMN = "Атакует"
ROW = 1


class Events:
    """The focus and text events a screen reader hears."""

    def __init__(self):
        self.heard = []
        self.listener = Atspi.EventListener.new(self.hear)
        for kind in ("object:state-changed:focused", "object:text-changed"):
            self.listener.register(kind)

    def hear(self, event):
        self.heard.append((event.type, event.source, event.detail1, event.detail2,
                           event.any_data))

    def focused(self):
        """The object that last gained the focus."""
        gained = [e[1] for e in self.heard
                  if e[0] == "object:state-changed:focused" and e[2] == 1]
        return gained[-1] if gained else None

    def text_changes(self, source):
        return [(e[0], e[2], e[4]) for e in self.heard
                if e[0].startswith("object:text-changed") and same(e[1], source)]


def run(path, home):
    with Program(path, home) as program:
        return read_open_cell(program)


def read_open_cell(program):
    events = Events()
    root = program.root
    program.menu("Калькулятор битв")
    table = program.table(TABLE)

    captions = [Atspi.Table.get_column_header(table, c).get_name()
                for c in range(Atspi.Table.get_n_columns(table))]
    column = captions.index(COLUMN)
    cell = Atspi.Table.get_accessible_at(table, ROW, column)
    click(cell)
    wait_for("the clicked cell to become current",
             lambda: cell.get_state_set().contains(Atspi.StateType.FOCUSED))

    readout = []
    editor = None
    for typed, expected in (("1", "1"), ("2", "12")):
        xdotool("type", "--delay", "50", typed)

        def editor_with_text():
            focused = events.focused()
            if focused is None or focused.get_role() == Atspi.Role.TABLE_CELL:
                return None
            return focused if Atspi.Text.get_text(focused, 0, -1) == expected else None

        editor = wait_for("the open cell to read %r" % expected, editor_with_text)
        parent = editor.get_parent()
        index = editor.get_index_in_parent()
        row = Atspi.Table.get_row_at_index(parent, index)
        col = Atspi.Table.get_column_at_index(parent, index)
        states = sorted(s.value_nick for s in editor.get_state_set().get_states())
        readout.append("typed %r: %s %r, interfaces %s, states %s; parent %s %r; index %d -> "
                       "row %d, column %d; text %r" % (
                           typed, editor.get_role_name(), editor.get_name(),
                           editor.get_interfaces(), states, parent.get_role_name(),
                           parent.get_name(), index, row, col, Atspi.Text.get_text(editor, 0, -1)))

        check("EditableText" in editor.get_interfaces(),
              "the focused object is no editable text: %s" % readout[-1])
        check(Atspi.StateType.EDITABLE in editor.get_state_set().get_states(),
              "the focused object is not editable: %s" % readout[-1])
        check(editor.get_name() == COLUMN, "not named by its column: %s" % readout[-1])
        check(same(parent, table), "its parent is not the grid's table: %s" % readout[-1])
        check((row, col) == (ROW, column), "not at its cell: %s" % readout[-1])
        check(same(Atspi.Table.get_accessible_at(table, row, col), cell),
              "the table's cell there is another object")
        # A reader that walks the tree instead of listening, leaving tables aside, comes upon it
        # as the last object with the focus.
        last = None
        for node in walk(root):
            if node.get_state_set().contains(Atspi.StateType.FOCUSED):
                last = node
        check(same(last, editor), "walking the tree finds %s %r as focused" % (
            last.get_role_name() if last else None, last.get_name() if last else None))

    inserted = [c for c in events.text_changes(editor) if c[0] == "object:text-changed:insert"]
    readout.append("text changes of the focused object: %r" % events.text_changes(editor))
    check(("object:text-changed:insert", 1, "2") in inserted,
          "typing '2' after '1' was not announced as an insertion: %r" % inserted)

    # Escape abandons the cell, Escape again the row's edit; then the program ends as usual.
    xdotool("key", "--delay", "100", "Escape", "Escape")
    wait_for("the cell to close", lambda: not same(events.focused(), editor))
    ask_to_close("TEST")
    code = program.process.wait(timeout=TIMEOUT)
    check(code == 0, "the program ended with %d" % code)
    return readout


def main():
    with tempfile.TemporaryDirectory() as home:
        try:
            for line in run(sys.argv[1], home):
                print(line)
        except Failure as failure:
            print("FAIL: %s" % failure, file=sys.stderr)
            return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
