#!/usr/bin/python3
"""A session bus whose daemon stalls (SIGSTOP, SIGCONT) while the app starts.

Each row starts a private bus daemon with a StatusNotifierWatcher double on
it, launches Farlook, stops the daemon a given time after the launch and
lets it run again after the stall, and checks:
  - a stall delays the start by no more than itself: the work interval
    starts, and the tray item registers with the watcher, within 3 s of the
    end of the stall, and the app owns its single-instance name;
  - SIGTERM quits with status 0, within 2 s once the bus runs again, and
    within 4 s while the daemon is still stopped, whatever holds the start:
    with the history closed (no write-ahead log left), or with the log
    saying the quit was cut short and the journal keeps what waits;
  - the log says the start connects to the session bus before it waits;
  - nothing crashes (libdbus and Qt assertions end in SIGABRT).
The last rows stop the daemon for good, before the launch or a second after
it: SIGTERM still ends the app.

How long a start takes depends on the machine as much as on the bus: on two
loaded cores an undisturbed start alone can take most of 3 s. Control rows
launch the app on a bus that never stalls, side by side with the others, and
where they start late the bound grows by as much as the slowest of them
took past 2 s, so what is measured is the wait on the bus.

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

BOUND = 3.0
# What an undisturbed start may take before the bound grows.
CONTROL_ALLOWANCE = 2.0
# How long a row waits for the timer after the stall before it gives up on it.
TIMER_PATIENCE = 20.0
NAME_BOUND = 5.0
QUIT_BOUND = 2.0
HELD_QUIT_BOUND = 4.0
WORKING = re.compile(r"work .* → break at")
# Said before the start waits on the buses, so a stall shows in the log.
CONNECTING = "connecting to the session bus and the system bus"
CUT_SHORT = "the quit did not end within"
KEPT = re.compile(r"ending now: breaks and pauses that wait went to the journal as they came")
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

# (name, stall in seconds, start in ms after the launch, SIGTERM while stopped)
ROWS = [(f"stall {stall} s from {start} ms", stall, start, False)
        for stall in (0.5, 2.5) for start in (0, 60, 70, 80, 300, 1000)]
ROWS += [("stall 10 s from 80 ms", 10, 80, False)]
ROWS += [(f"SIGTERM while stopped from {start} ms", 10, start, True) for start in (0, 80, 1000)]
ROWS += [("stopped for good before the launch", FOR_GOOD, -1, True),
         ("stopped for good from 1000 ms", FOR_GOOD, 1000, True)]
# Spread over the table, so they run beside rows of every kind.
for position in (0, 8, 16, len(ROWS)):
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
        stopped_at = launched
        if self.start_ms > 0 or (self.start_ms == 0 and not control):
            while time.monotonic() < launched + self.start_ms / 1000:
                log.pump(max(0.0, launched + self.start_ms / 1000 - time.monotonic()))
            self.daemon.send_signal(signal.SIGSTOP)
            stopped_at = time.monotonic()

        self.timer_after = self.tray_after = None
        if self.term_while_stopped:
            # Still stopped: a moment later, whatever the start got to.
            log.pump(max(0.0, stopped_at + 1.5 - time.monotonic()))
        else:
            resumed = stopped_at + self.stall
            while time.monotonic() < resumed:
                log.pump(resumed - time.monotonic())
            if not control:
                self.daemon.send_signal(signal.SIGCONT)
            resumed = time.monotonic()
            # The bounds are checked once the control rows have told how long
            # an undisturbed start takes.
            working = log.wait_for(WORKING.search, resumed + TIMER_PATIENCE)
            if working is None:
                raise Failure(f"no work interval within {TIMER_PATIENCE} s of the end of the "
                              "stall", log.lines)
            registered = self.watcher.wait_for(lambda line: line.startswith("registered "),
                                               resumed + TIMER_PATIENCE)
            if registered is None:
                raise Failure(f"the tray item did not register within {TIMER_PATIENCE} s of "
                              "the end of the stall", log.lines)
            since = launched if control else resumed
            self.timer_after = max(0.0, working - since)
            self.tray_after = max(0.0, registered - since)
            if not self.owns_name(address, resumed + NAME_BOUND):
                raise Failure(f"the single-instance name was not owned within {NAME_BOUND} s "
                              "of the end of the stall", log.lines)
        self.lines = log.lines

        bound = HELD_QUIT_BOUND if self.term_while_stopped else QUIT_BOUND
        sent = time.monotonic()
        app.send_signal(signal.SIGTERM)
        try:
            while app.poll() is None and time.monotonic() < sent + bound:
                log.pump(0.05)
            status = app.wait(timeout=max(0.0, sent + bound - time.monotonic()))
        except subprocess.TimeoutExpired:
            raise Failure(f"SIGTERM did not end the app within {bound} s", log.lines)
        quit_after = time.monotonic() - sent
        log.pump(0.1)
        if status != 0:
            raise Failure(f"exit status {status}", log.lines)
        if not any(CONNECTING in line for line in log.lines):
            raise Failure("no line says the start waits on the session bus", log.lines)
        cut_short = [line for line in log.lines if CUT_SHORT in line]
        if cut_short and not KEPT.search(cut_short[0]):
            raise Failure("the quit was cut short without keeping what waits", log.lines)
        log_file = os.path.join(self.work, "home", "data", "farlook", "Farlook.sqlite-wal")
        if not cut_short and os.path.exists(log_file):
            raise Failure("the quit left the history open (its write-ahead log is there)",
                          log.lines)
        how = "cut short" if cut_short else "quit"
        if self.timer_after is None:
            return f"{how} in {quit_after:.2f} s"
        return (f"timer after {self.timer_after:.2f} s, tray after {self.tray_after:.2f} s, "
                f"{how} in {quit_after:.2f} s")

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
    """(name, what it measured, its failure, the timer's and the tray's delays, the log)"""
    name = row[0]
    runner = Row(farlook, *row)
    try:
        result = runner.run()
        return name, result, None, (runner.timer_after, runner.tray_after), runner.lines
    except Failure as failure:
        lines = failure.args[1] if len(failure.args) > 1 else []
        return name, None, failure.args[0] + quoted(lines), (None, None), []
    finally:
        runner.close()


def main():
    farlook = sys.argv[1]
    began = time.monotonic()
    failures = 0
    # A few side by side: each spends most of its time waiting on a stall.
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda row: run_row(farlook, row), ROWS))
    controls = [max(delays) for (name, _, _, delays, _), row in zip(results, ROWS)
                if row[1] is CONTROL and delays[0] is not None]
    slowest = max(controls, default=0.0)
    bound = BOUND + max(0.0, slowest - CONTROL_ALLOWANCE)
    print(f"undisturbed starts took up to {slowest:.2f} s: the bound after a stall is "
          f"{bound:.2f} s")
    for (name, result, error, delays, lines), row in zip(results, ROWS):
        if not error and row[1] is not CONTROL:
            late = [what for what, delay in zip(("work interval", "tray item"), delays)
                    if delay is not None and delay > bound]
            if late:
                error = f"{' and '.join(late)} not within {bound:.2f} s of the end of the stall"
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
