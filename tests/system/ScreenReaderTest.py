#!/usr/bin/python3
"""The real program read through AT-SPI, as a screen reader reads it, while the user types into a
cell of the battle grid: the object with the keyboard focus is an editable text whose parent is
the grid's table, named by the column's caption, standing at that cell's row and column, and what
is typed is announced as text changes of that object.

Run it under with-xvfb.sh and with-a11y-bus.sh, with the program's path as its argument. Needs
Debian's python3-gi with the Atspi typelib (python3-pyatspi) and xdotool. Keys and clicks are real
X input, as a person's are.
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

TIMEOUT = 30  # seconds; the sanitizer build is slow
TABLE = "Калькулятор мочилова"
COLUMN = "Атакует"
ROW = 1


class Failure(Exception):
    pass


def pump():
    """Lets libatspi take in what arrived on the bus, events included."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            value = probe()
        except GLib.Error:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def check(condition, message):
    if not condition:
        raise Failure(message)


def walk(node):
    """The tree below node, tables not entered: a table's children are its many cells."""
    yield node
    if node.get_role() == Atspi.Role.TABLE:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def find(root, role, name):
    for node in walk(root):
        if node.get_role() == role and node.get_name() == name:
            return node
    return None


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def same(a, b):
    """One object of the tree: libatspi knows an object by its application and path."""
    return a is not None and b is not None and a.get_application() == b.get_application() and \
        a.path == b.path


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=TIMEOUT)


def click(node):
    r = node.get_extents(Atspi.CoordType.SCREEN)
    check(r.width > 0 and r.height > 0, "nothing to click on: %r" % node.get_name())
    xdotool("mousemove", str(r.x + r.width // 2), str(r.y + r.height // 2), "click", "1")


def ask_to_close(title):
    """What a window manager sends when the user clicks a window's close button."""
    found = subprocess.run(["xdotool", "search", "--name", "^%s$" % title],
                           capture_output=True, text=True, timeout=TIMEOUT).stdout.split()
    check(found, "no window %r" % title)

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]

    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(Event)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    check(display, "no X display")
    try:
        event = Event()
        event.message.type = 33  # ClientMessage
        event.message.window = int(found[0])
        event.message.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.message.format = 32
        event.message.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x.XSendEvent(display, int(found[0]), 0, 0, ctypes.byref(event))
        x.XFlush(display)
    finally:
        x.XCloseDisplay(display)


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


def run(program, home):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("AT_SPI_BUS_ADDRESS", None)
    app = subprocess.Popen([program], env=env)
    try:
        return read_open_cell(app)
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def read_open_cell(app):
    Atspi.init()
    events = Events()
    desktop = Atspi.get_desktop(0)

    def program():
        for i in range(desktop.get_child_count()):
            candidate = desktop.get_child_at_index(i)
            if candidate is not None and candidate.get_process_id() == app.pid:
                return candidate
        return None

    root = wait_for("the program on the accessibility bus", program)
    item = wait_for("the menu command", lambda: find(root, Atspi.Role.MENU_ITEM,
                                                     "Калькулятор битв"))
    Atspi.Action.do_action(item, 0)
    table = wait_for("the battle grid", lambda: (lambda t: t if t and showing(t) else None)(
        find(root, Atspi.Role.TABLE, TABLE)))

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
    code = app.wait(timeout=TIMEOUT)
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
