#!/usr/bin/env python3
"""gdb-server.py <Wine prefix> <gdbserver.exe> <program.exe>, as gdb-server starts it: a Windows
program halted under Wine's gdbserver.exe for gdb, whose "target remote | gdb-server ..." talks to
gdbserver on this script's standard input and output.

gdbserver.exe listens on a TCP port only (a Windows program has no Unix socket, and its own
standard streams are its program's). Asked for port 0, it takes a free one and says which on its
standard error ("Listening on port N"): no port is chosen beforehand that another session could
take first. It listens on 127.0.0.1, the loopback address, which only this machine reaches, and
takes one connection (--once), this script's. Then this script passes the bytes on between gdb's
pipe and that port until either side ends, through the copy loop that targets/shared/host/gdb-stub.py
uses for a board (targets/shared/host/bridge.py), and stops Wine's side at once: nothing is left
running.

Wine runs gdbserver through wine-run, beside this file, as it runs every program of the course:
in the build folder's prefix, in the Wine session that the walks and tests share (its server stays
30 s after its last program, so that a batch of walks starts Wine once), and ending
with this script however it ends. The program's standard input is the file COURSE_GDB_STUB_INPUT
names (or none). Its standard output, and its standard error, which is gdbserver's own, come to
this script on pipes: gdbserver's lines are left out, and what the program wrote goes to the file
COURSE_GDB_STUB_OUTPUT names (or to gdb's standard error), as on a board, read before each answer
of gdbserver's is passed on to gdb, so that what the program wrote before it stopped is there
when gdb sees the stop."""
import fcntl
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
HOST = os.path.join(os.path.dirname(HERE), "shared", "host")
sys.path.insert(0, HOST)
# pylint: disable=wrong-import-position
import bridge  # noqa: E402  (targets/shared/host)
import emulator  # noqa: E402


# How long Wine may take to start gdbserver on a loaded machine (the first start of a session
# starts Wine's services too).
START_LIMIT = 60
# The mark in the environment of each process that a session starts (end_marked()).
MARK = "COURSE_GDB_SERVER_SESSION"
# How long Wine's server stays after its last program, as wine-run starts it.
SERVER_STAYS = 30
LISTENING = re.compile(rb"Listening on port (\d+)")
# What gdbserver itself says on its standard error, which is the program's too.
OWN_LINES = re.compile(rb"^(Process .* created; pid = |Listening on port |Remote debugging from host |"
                       rb"Child exited with status |Child terminated with signal |Killing process|"
                       rb"Detaching from process |Exiting$|\s*$)")


def fail(message):
    os.write(2, f"gdb-server: {message}\n".encode())
    sys.exit(1)


class Streams(bridge.Side):
    """The program's standard output and gdbserver's standard error (the program's too), each on
    a pipe: take_in() takes in what they hold now and writes the program's part to `file`; beside
    the copying between gdb and gdbserver (bridge.py), before each answer of gdbserver's goes to
    gdb."""

    def __init__(self, server, file):
        self.output = server.stdout.fileno()
        self.errors = server.stderr.fileno()
        for fd in (self.output, self.errors):
            os.set_blocking(fd, False)
        self.file = file
        self.pending = {self.output: b"", self.errors: b""}
        self.heard = b""  # gdbserver's own words, for a failure's line
        self.open = {self.output, self.errors}

    def descriptors(self):
        return list(self.open)

    def to_gdb(self, data):
        self.take_in()  # what the program wrote before it stopped, first
        return data

    def read(self, descriptor):
        self.take_in(descriptor)
        return descriptor in self.open  # (closed: Wine's side has ended)

    def take_in(self, only=None, heard=False):
        for fd in [only] if only is not None else list(self.open):
            while fd in self.open:
                try:
                    chunk = os.read(fd, 65536)
                except BlockingIOError:
                    break
                if heard:
                    self.heard += chunk
                    if not chunk:
                        self.open.discard(fd)
                    continue
                if not chunk:
                    self.open.discard(fd)
                    self.put(fd, b"", True)
                    break
                self.put(fd, chunk, False)

    def put(self, fd, chunk, last):
        # The C runtime writes in text mode: each "\n" the program wrote reached the pipe as
        # "\r\n" (a Windows console shows the same lines either way). The walk shows what the
        # program wrote, as on every other target: a "\r" is held back until what follows it
        # shows whether it was the runtime's.
        data = self.pending[fd] + chunk
        keep = b"" if last or not data.endswith(b"\r") else b"\r"
        data = data[:len(data) - len(keep)]
        if fd == self.errors:
            # gdbserver's own lines, whole, are left out; what is not yet a whole line waits.
            *lines, rest = data.split(b"\n")
            if not last:
                keep, data = rest + keep, b""
            else:
                data = rest
            for line in lines:
                if OWN_LINES.match(line.rstrip(b"\r")):
                    self.heard += line + b"\n"
                else:
                    self.write(line + b"\n")
        self.pending[fd] = keep
        self.write(data)

    def write(self, data):
        if data:
            self.file.write(data.replace(b"\r\n", b"\n"))
            self.file.flush()


def port_of(server, streams):
    """The port gdbserver listens on, once it says so; fails if Wine ends first."""
    deadline = time.monotonic() + START_LIMIT
    while True:
        # Until gdbserver listens, the program has not run: what is said is Wine's or gdbserver's.
        streams.take_in(streams.errors, heard=True)
        found = LISTENING.search(streams.heard)
        if found:
            return int(found.group(1))
        if streams.errors not in streams.open or server.poll() is not None:
            said = [line for line in streams.heard.decode(errors="replace").strip().splitlines()
                    if line.strip() not in ("", "Exiting")]
            status = server.wait()
            fail(f"Wine ended (status {status}) before gdbserver.exe listened"
                 + (f" ({said[-1]})" if said else "")
                 + ": see that the target's programs run (./course test-windows)")
        if time.monotonic() > deadline:
            fail(f"gdbserver.exe did not listen within {START_LIMIT} s")
        time.sleep(0.02)


def start_wine_server(prefix, environment):
    """Wine's server of the prefix, started by one session at a time (wine-run, which starts it
    too, then finds it there). Several walks start side by side, and two servers of one prefix
    starting at the same moment can both take clients, one of them then ending under its
    clients: their gdbserver gone, their programs left halted for ever."""
    lock_path = os.path.join(prefix, ".course-wineserver.lock")
    try:
        with open(lock_path, "a", encoding="ascii") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            subprocess.run(["wineserver", f"-p{SERVER_STAYS}"], env=dict(environment, WINEPREFIX=prefix),
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=START_LIMIT, check=False)
    except (OSError, subprocess.TimeoutExpired) as error:
        fail(f"cannot start Wine's server for {prefix}: {error}")


def end_marked(mark, commands):
    """Ends what is left of this session: gdbserver or the program (`commands`), with its mark
    (the program, where Wine's server went before it could end it, is left halted at
    gdbserver's last stop otherwise). Wine's server and services carry the mark too where this
    session's wine-run started them, and serve the sessions beside it: they are left."""
    wanted = f"{MARK}={mark}".encode()
    names = {os.fsencode(command) for command in commands}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as file:
                if file.read().split(b"\0")[0] not in names:
                    continue
            with open(f"/proc/{entry}/environ", "rb") as file:
                if wanted in file.read().split(b"\0"):
                    os.kill(int(entry), signal.SIGKILL)
        except OSError:
            pass  # gone already, or another user's


class Stopped(Exception):
    """A signal that ends this script: raised so that the clean-up below runs."""


def stop(number, _frame):
    raise Stopped(number)


def main():
    if len(sys.argv) != 4:
        fail("usage: gdb-server <Wine prefix> <gdbserver.exe> <program.exe>")
    prefix, gdbserver, program = sys.argv[1:]
    # A prefix that is not there or is half made (Wine would make a new one, for ten seconds,
    # or stop with a message of its own in the middle of gdb's exchange).
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        fail(f"there is no Wine prefix at {prefix}: configure the build again "
             "(cmake --preset windows), which makes it")
    if not shutil.which("wine") or not shutil.which("wineserver"):
        fail("Wine is not installed: install the Debian packages wine and wine64 "
             "(./course install test-windows)")
    if not os.path.isfile(gdbserver):
        fail(f"there is no {gdbserver}: install the Debian package gdb-mingw-w64-target "
             "(./course install test-windows)")
    signals = {signal.SIGTERM, signal.SIGINT, signal.SIGHUP}
    ended_by = None
    mark = f"{os.getpid()}-{time.time_ns()}"
    for number in signals:
        signal.signal(number, stop)
    server = None
    out = None
    try:
        # gdb closes the pipe when it ends, however it ends; should this script be left behind
        # all the same, it ends with gdb, and wine-run and Wine with it (emulator.py).
        emulator.follow_parent()
        output = os.environ.get("COURSE_GDB_STUB_OUTPUT")
        given = os.environ.get("COURSE_GDB_STUB_INPUT")
        try:
            out = open(output, "wb") if output else os.fdopen(os.dup(2), "wb")
        except OSError as error:
            fail(f"cannot write the program's output to {output}: {error.strerror}")
        try:
            # Kept open to the end: the program reads the input through this same open file, whose
            # position then says how much of it the program has taken (walk-start.py, beside
            # this file, reads it so).
            read = open(given or os.devnull, "rb")
        except OSError as error:
            fail(f"cannot read the program's input {given}: {error.strerror}")
        # Wine reads file names in the locale's character set: in a C locale a folder named
        # beyond ASCII (a student's "Kurs (ü)") is no name it can give the program. Its names
        # are the file system's, UTF-8, whatever the locale.
        environment = dict(os.environ)
        # (Asked of the environment: Python itself takes a C locale for UTF-8.)
        ctype = next((environment[name] for name in ("LC_ALL", "LC_CTYPE", "LANG")
                      if environment.get(name)), "C")
        if not re.search(r"utf-?8", ctype, re.IGNORECASE):
            environment["LC_ALL"] = "C.UTF-8"
        start_wine_server(prefix, environment)
        # The processes of this session carry this mark in their environment (Wine hands the
        # environment on to the program that gdbserver starts), so that neither gdbserver nor
        # the program outlives it.
        environment[MARK] = mark
        try:
            server = emulator.start(["sh", os.path.join(HERE, "wine-run"), prefix, gdbserver,
                                     "--once", "127.0.0.1:0", program],
                                    stdin=read, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    env=environment)
        except OSError as error:
            fail(f"cannot start Wine's wine-run: {error.strerror}")
        streams = Streams(server, out)
        port = port_of(server, streams)
        try:
            stub = socket.create_connection(("127.0.0.1", port), timeout=START_LIMIT)
        except OSError as error:
            fail(f"cannot reach gdbserver.exe on port {port}: {error.strerror}")
        stub.settimeout(None)
        try:
            bridge.relay(stub, streams)
        except (BrokenPipeError, ConnectionResetError):
            pass
        streams.take_in()
    except Stopped as signalled:
        ended_by = signalled.args[0]
    finally:
        # A second signal must not cut the clean-up short.
        signal.pthread_sigmask(signal.SIG_BLOCK, signals)
        if server is not None:
            # wine-run ends by the signal, and takes gdbserver and the program with it.
            if server.poll() is None:
                server.terminate()
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        end_marked(mark, (gdbserver, program))
        if out is not None:
            out.close()
    if ended_by is not None:
        emulator.end_by(ended_by)


if __name__ == "__main__":
    main()
