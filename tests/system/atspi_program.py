"""The real program, read through AT-SPI as a screen reader reads it and driven with real X input
(xdotool) as a person drives it. Shared by the system tests written in Python; each runs under
with-xvfb.sh and with-a11y-bus.sh. Needs Debian's python3-gi with the Atspi typelib
(python3-pyatspi) and xdotool.
"""
import contextlib
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

TIMEOUT = 30  # seconds; the sanitizer build is slow


class Failure(Exception):
    pass


class Skip(Exception):
    """What the test needs is not on this machine."""


def pump():
    """Lets libatspi take in what arrived on the bus, events included."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, probe, timeout=TIMEOUT, now=None):
    """Polls probe until it gives something true, and returns that. On a timeout the failure
    names what was awaited and, where now is given, what now() says of the state then."""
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
            state = ""
            if now:
                try:
                    state = " (%s)" % now()
                except GLib.Error as error:
                    state = " (%s)" % error
            raise Failure("timed out waiting for " + what + state)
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


def text_of(node):
    if "Text" in node.get_interfaces():
        return Atspi.Text.get_text(node, 0, -1)
    return node.get_name()


def application_of(pid):
    """The application a process of that id put on the accessibility bus, or None."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        candidate = desktop.get_child_at_index(i)
        if candidate is not None and candidate.get_process_id() == pid:
            return candidate
    return None


def start(argv, log, env):
    """A server or helper of the test's, in a process group of its own."""
    return subprocess.Popen(argv, env=env, stdout=log, stderr=subprocess.STDOUT,
                            start_new_session=True)


def stop(process, grace=10):
    """Ends a process the test started, by its id."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def print_logs(folder, names):
    """The ends of the logs a failed test leaves, for whoever reads its output."""
    for name in names:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                print("-- %s:\n%s" % (name, f.read()[-3000:]), file=sys.stderr)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=TIMEOUT)


def xdotool_output(*args):
    return subprocess.run(["xdotool", *args], check=True, timeout=TIMEOUT, capture_output=True,
                          text=True).stdout


def click(node):
    r = node.get_extents(Atspi.CoordType.SCREEN)
    check(r.width > 0 and r.height > 0, "nothing to click on: %r" % node.get_name())
    xdotool("mousemove", str(r.x + r.width // 2), str(r.y + r.height // 2), "click", "1")


def click_until(node, what, done, timeout=TIMEOUT):
    """Clicks node until done() holds, the pointer coming from outside the program's window each
    time. A nested compositor (weston on the X display) can drop a click that arrives while the
    pointer has not yet entered its window; the pointer leaving and coming back makes it enter.
    A click that did land is never repeated: each waits long enough for a slow machine to act."""
    width, height = xdotool_output("getdisplaygeometry").split()
    deadline = time.monotonic() + timeout
    while True:
        xdotool("mousemove", str(int(width) - 1), str(int(height) - 1))
        click(node)
        try:
            return wait_for(what, done, timeout=min(5, max(0.1, deadline - time.monotonic())))
        except Failure:
            if time.monotonic() > deadline:
                raise


def focused(node):
    return node is not None and node.get_state_set().contains(Atspi.StateType.FOCUSED)


def focused_editor(root):
    """The open cell's editor (or any editable text) holding the keyboard, else None. Qt marks
    an object focused only while its window has the keyboard, so this also says the keys typed
    next reach it."""
    for node in walk(root):
        if node.get_role() != Atspi.Role.TABLE_CELL and focused(node) and \
                "EditableText" in node.get_interfaces():
            return node
    return None


class Steps:
    """Names the step a failure happened in: `with steps("typing the name"): ...`."""

    def __init__(self):
        self.done = []

    @contextlib.contextmanager
    def __call__(self, name):
        try:
            yield
        except Failure as failure:
            raise Failure("step %d (%s), after %s: %s" % (
                len(self.done) + 1, name, ", ".join(self.done) or "nothing", failure)) from None
        self.done.append(name)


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


class Program:
    """The program started with its accessibility tree on the bus, in a home folder of its own."""

    def __init__(self, path, home, env=None):
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.env.update(env or {})
        self.process = subprocess.Popen([path], env=self.env)
        Atspi.init()
        self.root = wait_for("the program on the accessibility bus",
                             lambda: application_of(self.process.pid))

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def alive(self):
        return self.process.poll() is None

    def check_alive(self, doing):
        code = self.process.poll()
        check(code is None, "the program died (exit status %s) %s" % (code, doing))

    def menu(self, caption):
        """A command of the main menu, as a reader's "click" action runs it."""
        item = wait_for("the menu command %r" % caption,
                        lambda: find(self.root, Atspi.Role.MENU_ITEM, caption))
        Atspi.Action.do_action(item, 0)

    def table(self, name):
        return wait_for("the grid %r" % name, lambda: (lambda t: t if t and showing(t) else None)(
            find(self.root, Atspi.Role.TABLE, name)))

    def button(self, name):
        return wait_for("the button %r" % name,
                        lambda: find(self.root, Atspi.Role.PUSH_BUTTON, name))

    def error_box(self):
        """The error box's text while one is shown, else None."""
        for node in walk(self.root):
            if node.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG) and showing(node) and \
                    node.get_name() == "Brenmo":
                for part in walk(node):
                    if part.get_role() == Atspi.Role.LABEL and part.get_name() not in ("", "Brenmo"):
                        return part.get_name()
                return ""
        return None


class Grid:
    """A grid's table, its cells found by row and column caption."""

    def __init__(self, table):
        self.table = table
        self.captions = [Atspi.Table.get_column_header(table, c).get_name()
                         for c in range(Atspi.Table.get_n_columns(table))]

    def cell(self, row, caption):
        return Atspi.Table.get_accessible_at(self.table, row, self.captions.index(caption))

    def text(self, row, caption):
        return text_of(self.cell(row, caption))

    def row_of(self, caption, text):
        for row in range(Atspi.Table.get_n_rows(self.table)):
            if self.text(row, caption) == text:
                return row
        raise Failure("no row reads %r in %r" % (text, caption))
