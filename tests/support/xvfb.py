"""Starts an Xvfb on a display the server picks itself (-displayfd), for the
Python test drivers that run side by side under ctest."""

import os
import select
import subprocess
import time


class XvfbError(Exception):
    pass


def _read_display(read_end, timeout):
    """The display number the server writes, read up to its newline: the
    server writes the number and the newline apart, and dies if the pipe is
    closed between the two."""
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        ready, _, _ = select.select([read_end], [], [], max(left, 0))
        if not ready:
            return ""
        chunk = os.read(read_end, 64)
        if not chunk:
            break
        data += chunk
    return data.decode().strip()


def _answers(server, display, timeout):
    """Whether the server takes connections within `timeout`: under load a
    reported display may refuse the first ones."""
    deadline = time.monotonic() + timeout
    while server.poll() is None:
        if subprocess.run(["xwininfo", "-root"], env=dict(os.environ, DISPLAY=display),
                          capture_output=True).returncode == 0:
            return True
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.1)
    return False


def start_xvfb(start, screen="1280x800x24", tries=3):
    """Starts Xvfb through `start(argv, **popen_kwargs)` (which must keep the
    process for tearing down) and returns its display, such as ":7". A server
    that loses its display to one started by a parallel test at the same
    moment exits; the next try picks another."""
    for _ in range(tries):
        read_end, write_end = os.pipe()
        server = start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                        "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            number = _read_display(read_end, 30)
        finally:
            os.close(read_end)
        if number and _answers(server, ":" + number, 20):
            return ":" + number
        server.terminate()
        server.wait()
    raise XvfbError("Xvfb did not start")
