#!/usr/bin/python3
"""A session bus whose daemon stalls (SIGSTOP, SIGCONT) while the app starts.

Each row starts a private bus daemon with a StatusNotifierWatcher double on
it, launches Farlook, stops the daemon a given time after the launch and
lets it run again after the stall, and checks:
  - the work interval starts within 3 s of the launch, whatever the bus does;
  - after the stall, the tray item registers with the watcher and the app
    owns its single-instance name within 5 s;
  - SIGTERM quits within 2 s with status 0: after the stall, or while the
    daemon is still stopped;
  - nothing crashes (libdbus and Qt assertions end in SIGABRT).
The last row stops the daemon before the launch, for good: the timer, the
quit, and the log saying once that the bus does not answer.

How long a start takes depends on the machine as much as on the bus: on two
loaded cores an undisturbed start alone can take most of 3 s. Control rows
launch the app on a bus that never stalls, side by side with the others, and
where they start late the bound on the timer grows by as much as the slowest
of them took past 2 s, so what is measured is the wait on the bus.

The rows run a few at a time, each with its own daemon and home.

usage: stalled-bus.py FARLOOK_BINARY
"""
import concurrent.futures
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WATCHER = os.path.join(HERE, "..", "support", "sni-watcher.py")
PYTHON = "/usr/bin/python3"

TIMER_BOUND = 3.0
# What an undisturbed start may take before the bound on the timer grows.
CONTROL_ALLOWANCE = 2.0
# How long a row waits for the timer before it gives up on it.
TIMER_PATIENCE = 20.0
TRAY_BOUND = 5.0
QUIT_BOUND = 2.0
WORKING = re.compile(r"work .* → break at")
SILENT = "does not answer within"
FOR_GOOD = None  # a stall that never ends
CONTROL = 0  # no stall at all

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

STARTS_MS = [0, 20, 40, 60, 80, 100, 300, 1000]
# (name, stall in seconds, start in ms after the launch, SIGTERM while stopped)
ROWS = [(f"stall {stall} s from {start} ms", stall, start, False)
        for stall in (0.5, 2.5, 10) for start in STARTS_MS]
ROWS += [(f"SIGTERM while stopped from {start} ms", 10, start, True) for start in STARTS_MS]
ROWS += [("stopped for good before the launch", FOR_GOOD, -1, True)]
# Spread over the table, so they run beside rows of every kind.
for position in (0, 12, 24, len(ROWS)):
    ROWS.insert(position, (f"control {position}", CONTROL, 0, False))


class Failure(Exception):
    pass


class LineReader:
    """Collects a process's output lines without blocking."""

    def __init__(self, stream):
        self.stream = stream
        self.lines = []
        self.times = []
        self.buffer = b""

    def pump(self, timeout=0.0):
        ready, _, _ = select.select([self.stream], [], [], timeout)
        if not ready:
            return
        chunk = os.read(self.stream.fileno(), 65536)
        if not chunk:
            return
        self.buffer += chunk
        *complete, self.buffer = self.buffer.split(b"\n")
        now = time.monotonic()
        for line in complete:
            self.lines.append(line.decode("utf-8", "replace"))
            self.times.append(now)

    def wait_for(self, predicate, deadline):
        """When the first line that matches was read, or None by the deadline."""
        while True:
            for line, read in zip(self.lines, self.times):
                if predicate(line):
                    return read
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            self.pump(min(left, 0.05))


class Row:
    def __init__(self, farlook, name, stall, start_ms, term_while_stopped):
        self.farlook = farlook
        self.name = name
        self.stall = stall
        self.start_ms = start_ms
        self.term_while_stopped = term_while_stopped
        self.work = tempfile.mkdtemp(prefix="farlook-stalled-bus-")
        self.processes = []
        self.daemon = None

    def spawn(self, args, env=None):
        process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, env=env)
        self.processes.append(process)
        return process

    def start_bus(self):
        # A session bus that starts no services: the app's questions to the
        # desktop's services get their errors at once.
        config = os.path.join(self.work, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(folder=self.work))
        self.daemon = self.spawn(["dbus-daemon", "--config-file=" + config, "--nofork",
                                  "--print-address=1"])
        address = self.daemon.stdout.readline().decode().strip()
        if not address:
            raise Failure("no bus address")
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address)
        watcher = self.spawn([PYTHON, WATCHER], env)
        self.watcher = LineReader(watcher.stdout)
        if self.watcher.wait_for(lambda line: line == "ready", time.monotonic() + 20) is None:
            raise Failure("the watcher double did not start")
        return address

    def owns_name(self, address, deadline):
        """Whether the app owns its single-instance name on the bus by the deadline."""
        while True:
            asked = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                 "string:org.farlook.Farlook"],
                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address), capture_output=True,
                text=True, timeout=5)
            if "boolean true" in asked.stdout:
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)

    def app_env(self, address):
        home = os.path.join(self.work, "home")
        config = os.path.join(home, "config")
        runtime = os.path.join(home, "runtime")
        os.makedirs(os.path.join(config, "farlook"))
        os.makedirs(runtime, mode=0o700)
        with open(os.path.join(config, "farlook", "settings.json"), "w") as f:
            f.write('{"hasCompletedOnboarding": true}')
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HOME=home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="offscreen", DBUS_SESSION_BUS_ADDRESS=address,
                   QT_LOGGING_RULES="org.farlook.Farlook.*.info=true")
        return env

    def run(self):
        address = self.start_bus()
        env = self.app_env(address)
        control = self.stall is CONTROL
        if self.start_ms < 0:
            self.daemon.send_signal(signal.SIGSTOP)
        app = self.spawn([self.farlook], env)
        launched = time.monotonic()
        log = LineReader(app.stdout)
        stopped_at = None
        if control:
            stopped_at = launched
        elif self.start_ms >= 0:
            while time.monotonic() < launched + self.start_ms / 1000:
                log.pump(max(0.0, launched + self.start_ms / 1000 - time.monotonic()))
            self.daemon.send_signal(signal.SIGSTOP)
            stopped_at = time.monotonic()
        else:
            stopped_at = launched
        # The probe of the bus comes before anything else the app says: a line
        # read before the stop shows it was done while the bus still answered.
        probed_before_stop = any(SILENT not in line for line in log.lines)

        # The bound is checked once the control rows have told how long an
        # undisturbed start takes; a start that waits on the bus shows as one
        # that comes only after the stall.
        working = log.wait_for(WORKING.search, launched + TIMER_PATIENCE)
        if working is None:
            raise Failure(f"no work interval within {TIMER_PATIENCE} s of the launch", log.lines)
        self.timer_after = working - launched
        self.lines = log.lines

        tray_after = None
        if self.term_while_stopped:
            # Still stopped: a moment after the timer, within the stall.
            log.pump(max(0.0, stopped_at + 1.5 - time.monotonic()))
        else:
            resumed = stopped_at + self.stall
            while time.monotonic() < resumed:
                log.pump(resumed - time.monotonic())
            if not control:
                self.daemon.send_signal(signal.SIGCONT)
            resumed = time.monotonic()
            registered = self.watcher.wait_for(lambda line: line.startswith("registered "),
                                               resumed + TRAY_BOUND)
            if registered is None:
                raise Failure(f"the tray item did not register within {TRAY_BOUND} s of the "
                              "end of the stall", log.lines)
            tray_after = max(0.0, registered - resumed)
            if not self.owns_name(address, resumed + TRAY_BOUND):
                raise Failure(f"the single-instance name was not owned within {TRAY_BOUND} s of "
                              "the end of the stall", log.lines)

        sent = time.monotonic()
        app.send_signal(signal.SIGTERM)
        try:
            while app.poll() is None and time.monotonic() < sent + QUIT_BOUND:
                log.pump(0.05)
            status = app.wait(timeout=max(0.0, sent + QUIT_BOUND - time.monotonic()))
        except subprocess.TimeoutExpired:
            raise Failure(f"SIGTERM did not quit within {QUIT_BOUND} s", log.lines)
        quit_after = time.monotonic() - sent
        log.pump(0.1)
        if status != 0:
            raise Failure(f"exit status {status}", log.lines)
        said = sum(SILENT in line for line in log.lines)
        if self.stall is FOR_GOOD and said != 1:
            raise Failure(f"the silent bus was said {said} times, not once", log.lines)
        # The bus answered the probe: a stall after it is no silent start.
        if probed_before_stop and not control and said:
            raise Failure("a bus that answered at the start was called silent", log.lines)
        tray = "" if tray_after is None else f", tray {tray_after:.2f} s after the stall"
        return f"timer after {self.timer_after:.2f} s{tray}, quit in {quit_after:.2f} s"

    def close(self):
        if self.daemon:
            self.daemon.send_signal(signal.SIGCONT)
        for process in reversed(self.processes):
            if process.poll() is None:
                process.kill()
            process.wait()
            process.stdout.close()
        shutil.rmtree(self.work, ignore_errors=True)


def quoted(lines):
    return "".join("\n    | " + line for line in lines[-30:])


def run_row(farlook, row):
    """(name, what it measured, its failure, the timer's delay in s, the log's lines)"""
    name = row[0]
    runner = Row(farlook, *row)
    try:
        result = runner.run()
        return name, result, None, runner.timer_after, runner.lines
    except Failure as failure:
        lines = failure.args[1] if len(failure.args) > 1 else []
        return name, None, failure.args[0] + quoted(lines), None, []
    finally:
        runner.close()


def main():
    farlook = sys.argv[1]
    began = time.monotonic()
    failures = 0
    # A few side by side: each spends most of its time waiting on a stall.
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda row: run_row(farlook, row), ROWS))
    controls = [timer for (name, _, _, timer, _), row in zip(results, ROWS)
                if row[1] is CONTROL and timer is not None]
    slowest = max(controls, default=0.0)
    bound = TIMER_BOUND + max(0.0, slowest - CONTROL_ALLOWANCE)
    print(f"undisturbed starts took up to {slowest:.2f} s: the timer's bound is {bound:.2f} s")
    for name, result, error, timer, lines in results:
        if not error and timer > bound:
            error = f"no work interval within {bound:.2f} s of the launch ({timer:.2f} s)"
            error += quoted(lines)
        if error:
            failures += 1
            print(f"FAIL {name}: {error}", flush=True)
        else:
            print(f"ok   {name}: {result}", flush=True)
    print(f"{len(ROWS) - failures} of {len(ROWS)} rows passed in "
          f"{time.monotonic() - began:.0f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
