#!/usr/bin/python3
# Sets a property of its own on the root window RATE times a second (5), as
# other programs on a desktop do all the time (panels, pagers, settings
# daemons, other timers), so a benchmark can count what each change costs the
# apps beside it: every client that selects property changes on the root
# window is woken by each one. A benchmark helper, not a test.
#
#   bench/app/root-property-churn.py [RATE]
#
# Prints "ready" once the first change is sent; runs until killed.
import ctypes
import sys
import time

rate = float(sys.argv[1]) if len(sys.argv) > 1 else 5.0
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
root = x11.XDefaultRootWindow(display)
name = x11.XInternAtom(display, b"_BENCH_ROOT_CHURN", 0)
cardinal = x11.XInternAtom(display, b"CARDINAL", 0)
value = ctypes.c_long(0)
period = 1.0 / rate
deadline = time.monotonic()
while True:
    value.value += 1
    # PropModeReplace, format 32, one item.
    x11.XChangeProperty(display, root, name, cardinal, 32, 0, ctypes.byref(value), 1)
    x11.XFlush(display)
    if value.value == 1:
        print("ready", flush=True)
    deadline += period
    time.sleep(max(0.0, deadline - time.monotonic()))
