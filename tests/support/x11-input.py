#!/usr/bin/python3
"""Drives an X display the way a person would, for tests without a window manager.

  x11-input.py click X Y        move the pointer to X,Y (root coordinates) and left-click
  x11-input.py move X Y         move the pointer only
  x11-input.py key KEYSYM       press and release a key (e.g. Escape)
  x11-input.py close WINDOW     ask a window to close (WM_DELETE_WINDOW), as a title bar's X does
  x11-input.py focus X Y W H [PID CLASS]
                                show a normal window of this process at X,Y (W x H) and make it
                                the active one (_NET_ACTIVE_WINDOW, as a window manager would);
                                prints "focused", then keeps it until terminated. PID and CLASS
                                make it pose as another program's window (_NET_WM_PID, WM_CLASS)
  x11-input.py present X Y W H PID CLASS
                                show a normal window as a toolkit presents a program's first
                                window: stamped with the time of $DESKTOP_STARTUP_ID
                                (_NET_WM_USER_TIME, none for a time of 0) and leaving the focus to
                                the window manager; prints "shown", then keeps it until terminated
  x11-input.py keyboard         whether another client holds a keyboard grab (a screen locker):
                                prints "grabbed", or "free" (a grab of its own, let go at once)

Uses DISPLAY; talks to libX11 and the XTEST extension through ctypes.
"""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                              ctypes.c_ulong]
x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XCreateSimpleWindow.restype = ctypes.c_ulong
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                    ctypes.c_ulong]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def show_window(display, x, y, width, height, owner_pid, class_name, take_focus):
    import os
    import signal
    signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGTERM, signal.SIGINT])
    root = x11.XDefaultRootWindow(display)
    window = x11.XCreateSimpleWindow(display, root, x, y, width, height, 0, 0, 0x3c6e71)
    atom = lambda name: x11.XInternAtom(display, name, 0)
    cardinal, window_type, string = 6, 33, 31  # XA_CARDINAL, XA_WINDOW, XA_STRING
    pid = ctypes.c_long(owner_pid or os.getpid())
    x11.XChangeProperty(display, window, atom(b"_NET_WM_PID"), cardinal, 32, 0,
                        ctypes.byref(pid), 1)
    wm_class = (class_name + "\0" + class_name.capitalize() + "\0").encode()
    x11.XChangeProperty(display, window, 67, string, 8, 0, wm_class, len(wm_class))  # WM_CLASS
    startup_id = os.environ.get("DESKTOP_STARTUP_ID", "")
    if not take_focus and startup_id:
        x11.XChangeProperty(display, window, atom(b"_NET_STARTUP_ID"), atom(b"UTF8_STRING"), 8,
                            0, startup_id.encode(), len(startup_id))
        stamp = startup_id.rpartition("_TIME")[2]
        if stamp.isdigit() and int(stamp) != 0:
            user_time = ctypes.c_long(int(stamp))
            x11.XChangeProperty(display, window, atom(b"_NET_WM_USER_TIME"), cardinal, 32, 0,
                                ctypes.byref(user_time), 1)
    x11.XMapWindow(display, window)
    if take_focus:
        active = ctypes.c_long(window)
        x11.XChangeProperty(display, root, atom(b"_NET_ACTIVE_WINDOW"), window_type, 32, 0,
                            ctypes.byref(active), 1)
    x11.XSync(display, 0)
    print("focused" if take_focus else "shown", flush=True)
    signal.sigwait([signal.SIGTERM, signal.SIGINT])
    x11.XCloseDisplay(display)
    return 0


def main(argv):
    display = x11.XOpenDisplay(None)
    if not display:
        print("cannot open display", file=sys.stderr)
        return 2
    command = argv[1]
    if command in ("click", "move"):
        x, y = int(argv[2]), int(argv[3])
        xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
        if command == "click":
            xtst.XTestFakeButtonEvent(display, 1, 1, 0)
            xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    elif command == "key":
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(argv[2].encode()))
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    elif command == "close":
        window = int(argv[2], 0)
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    elif command == "focus":
        owner = (int(argv[6]), argv[7]) if len(argv) >= 8 else (None, "editor")
        return show_window(display, *[int(a) for a in argv[2:6]], *owner, True)
    elif command == "present":
        return show_window(display, *[int(a) for a in argv[2:6]], int(argv[6]), argv[7], False)
    elif command == "keyboard":
        # GrabSuccess 0, AlreadyGrabbed 1; GrabModeAsync 1, CurrentTime 0.
        status = x11.XGrabKeyboard(display, x11.XDefaultRootWindow(display), 0, 1, 1, 0)
        if status == 0:
            x11.XUngrabKeyboard(display, 0)
        print({0: "free", 1: "grabbed"}.get(status, "status %d" % status), flush=True)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
