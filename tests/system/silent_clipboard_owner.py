"""An X client that takes the clipboard and the primary selection and never answers a request
for them, as a hung program does; it counts the requests that reach it. Only libX11, through
ctypes: Debian's python3 has no X bindings of its own."""
import ctypes
import ctypes.util
import threading

SELECTION_REQUEST = 30


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class SilentClipboardOwner:
    def __init__(self):
        x = ctypes.CDLL(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.c_ulong]
        x.XGetSelectionOwner.restype = ctypes.c_ulong
        x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        window = x.XCreateSimpleWindow(self.display, x.XDefaultRootWindow(self.display),
                                       0, 0, 1, 1, 0, 0, 0)
        for name in (b"CLIPBOARD", b"PRIMARY"):
            selection = x.XInternAtom(self.display, name, 0)
            x.XSetSelectionOwner(self.display, selection, window, 0)
            if x.XGetSelectionOwner(self.display, selection) != window:
                raise RuntimeError("could not take %s" % name.decode())
        x.XFlush(self.display)
        self.lock = threading.Lock()
        self._requests = 0
        threading.Thread(target=self._listen, daemon=True).start()

    def _listen(self):
        event = XEvent()
        while True:
            self.x.XNextEvent(self.display, ctypes.byref(event))
            if event.type == SELECTION_REQUEST:
                with self.lock:
                    self._requests += 1

    def requests(self):
        """How many requests for the selections have reached it, none of them answered."""
        with self.lock:
            return self._requests
