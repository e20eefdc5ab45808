#!/usr/bin/env python3
"""gdb-stub.py <emulator> <arguments...>, as gdb-stub starts it: a program halted in its
emulator for gdb, whose "target remote | gdb-stub ..." talks to the emulator's gdb stub on this
script's standard input and output. @SOCKET@ in the arguments stands for the name of the socket
that the stub is to listen on, for example

  gdb-stub qemu-ppc -g @SOCKET@ <program>
  gdb-stub qemu-system-avr -M uno ... -S -gdb unix:@SOCKET@,server=on,wait=off -bios <program>

qemu-ppc's gdb stub cannot use a pipe at all: it listens on a port of this machine or on a Unix
socket. QEMU's board emulators can (-gdb stdio), but when gdb leaves, they go on running: gdb
then waits five seconds for the emulator to end before it stops it. A fixed port would be taken
by the next session that starts beside this one (the tests run many at once), and a free port
chosen beforehand may be taken by another before the emulator binds it. A socket in a folder of
this session's own has neither trouble, and no other user can reach it.

So this script starts the emulator with its stub on such a socket, connects to it, and passes
the bytes on between gdb's pipe and the socket, both ways, until either side ends (bridge.py
beside it, whose copy loop targets/windows/gdb-server.py shares). Then it stops
the emulator at once: nothing is left running. The folder goes as soon as the connection is
made, so that nothing is left lying about either. The program's own standard output and error
go to gdb's standard error (gdb's pipe is this script's standard output), and its standard input
is empty; or, where the environment names them, COURSE_GDB_STUB_OUTPUT is the file its output and
errors go to and COURSE_GDB_STUB_INPUT the file it reads (the memory walks show a program's
output and give it its input so).

A board whose console frames its line for the course's runner (framed_runner.py, where the
protocol is written down) has its serial line on the emulator's standard streams; with
COURSE_GDB_STUB_FRAMED=1 this script is the runner's end of that line: it writes what the
program prints to the output file, sends the input file once the board takes input, and, when
the board says that the program has ended, tells gdb so, with its exit status (a board's end only
stops its core, which a gdb stub never reports). So that each step's output is in the file when
gdb sees the step, the line is read empty before each answer of the stub is passed on: the
emulator writes a byte to the line as the program sends it, before it stops.
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

import bridge  # beside this file, in targets/shared/host
import emulator
import framed_runner

PLACE = "@SOCKET@"
# How long the emulator may take to open its socket on a loaded machine.
START_LIMIT = 60


def fail(message):
    os.write(2, f"gdb-stub: {message}\n".encode())
    sys.exit(1)


def connect(path, board, name):
    """Connects to the emulator's stub once it listens; fails if the emulator ends first."""
    deadline = time.monotonic() + START_LIMIT
    while True:
        status = board.poll()
        if status is not None:
            fail(f"{name} ended (status {status}) before its gdb stub was ready")
        stub = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            stub.connect(path)
            return stub
        except (FileNotFoundError, ConnectionRefusedError):
            # Not bound yet, or bound and not yet listening.
            stub.close()
        if time.monotonic() > deadline:
            fail(f"{name}'s gdb stub did not open its socket within {START_LIMIT} s")
        time.sleep(0.02)


class Protocol:
    """How far gdb's remote protocol stands, as far as telling gdb of the program's end needs it:
    gdb takes a packet only once the stub has acknowledged ("+") the packet gdb sent last,
    unless the two have agreed to send no acknowledgements."""

    def __init__(self):
        self.awaiting_ack = False
        self.no_acks = False

    def from_gdb(self, data):
        if b"QStartNoAckMode" in data:
            self.no_acks = True
        if b"$" in data and not self.no_acks:
            self.awaiting_ack = True

    def from_stub(self, data):
        if b"+" in data:
            self.awaiting_ack = False


class FramedLine(bridge.Side):
    """The runner's end of a framed console's serial line (framed_runner.py): the program's
    output and errors into one file, the input after the board's ACK, the end and its status,
    beside the copying between gdb and the emulator's stub (bridge.py): the line read empty
    before each answer of the stub goes to gdb, and, once the board has said that the program
    has ended, gdb told so."""

    def __init__(self, board, output, given):
        self.board = board
        self.output = board.stdout.fileno()
        os.set_blocking(self.output, False)
        self.file = output
        self.frames = framed_runner.Frames()
        with open(given or os.devnull, "rb") as file:
            self.input = framed_runner.escape(file.read()) + bytes([framed_runner.EOT])
        self.ended = False
        self.status = None
        self.told = False
        self.closed = False
        self.protocol = Protocol()

    def descriptors(self):
        return [self.output]

    def from_gdb(self, data):
        self.protocol.from_gdb(data)

    def to_gdb(self, data):
        if not data:
            return data
        self.take_in()  # what the program wrote before it stopped, first
        if self.ended:
            # gdb has been or is about to be told that the program has ended: of what the stub
            # says now only its acknowledgements still concern gdb.
            data = bytes(b for b in data if b in b"+-")
        self.protocol.from_stub(data)
        return data

    def read(self, descriptor):
        self.take_in()
        return not self.closed  # (closed: the emulator has gone)

    def own_words(self):
        if self.ended and not self.told and not self.protocol.awaiting_ack:
            self.told = True
            return self.exit_packet()
        return b""

    def take_in(self):
        """Everything the line holds now, decoded."""
        while not self.ended and not self.closed:
            try:
                chunk = os.read(self.output, 65536)
            except BlockingIOError:
                return
            if not chunk:
                self.closed = True
                return
            for event in self.frames.feed(chunk):
                if event[0] == "ready":
                    self.type_input()
                elif event[0] == "end":
                    self.ended = True
                    self.status = event[1]
                elif event[0] == "fault":
                    fail(event[1])
                else:
                    self.file.write(event[2])
                    self.file.flush()

    def type_input(self):
        """The whole input at once: the pipe holds it until the board reads it. (An input longer
        than the pipe holds is given a thread of its own, so that the relay never waits.)"""
        data, self.input = self.input, b""
        stdin = self.board.stdin

        def write():
            try:
                stdin.write(data)
                stdin.flush()
            except OSError:
                pass  # the board has ended without reading it all: of no matter

        threading.Thread(target=write, daemon=True).start()

    def exit_packet(self):
        """gdb's remote protocol for "the program has exited with this status"."""
        body = f"W{self.status:02x}".encode()
        return b"$" + body + b"#" + f"{sum(body) % 256:02x}".encode()


class Stopped(Exception):
    """A signal that ends this script: raised so that the clean-up below runs."""


def stop(number, _frame):
    raise Stopped(number)


def main():
    command = sys.argv[1:]
    if len(command) < 2 or not any(PLACE in word for word in command):
        fail(f"usage: gdb-stub <emulator> <arguments, one with {PLACE} in it...>")
    name = os.path.basename(command[0])
    signals = {signal.SIGTERM, signal.SIGINT, signal.SIGHUP}
    ended_by = None
    for number in signals:
        signal.signal(number, stop)
    # In /tmp, whatever TMPDIR says: a socket's name must fit in 107 bytes, and QEMU's options
    # take no comma in it.
    folder = tempfile.mkdtemp(prefix="course-gdb-", dir="/tmp")
    board = None
    out = None
    try:
        # gdb closes the pipe when it ends, however it ends; should this script be left behind
        # all the same, it ends with gdb, and the kernel ends the emulator with it (emulator.py).
        emulator.follow_parent()
        path = os.path.join(folder, "stub")
        output = os.environ.get("COURSE_GDB_STUB_OUTPUT")
        given = os.environ.get("COURSE_GDB_STUB_INPUT")
        framed = os.environ.get("COURSE_GDB_STUB_FRAMED") == "1"
        try:
            out = open(output or os.devnull, "wb")
            if framed:
                board = emulator.start([word.replace(PLACE, path) for word in command],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE)
                line = FramedLine(board, out, given)
            else:
                with open(given or os.devnull, "rb") as read:
                    board = emulator.start([word.replace(PLACE, path) for word in command],
                                           stdin=read, stdout=out if output else 2,
                                           stderr=out if output else None)
                line = None
        except OSError as error:
            fail(f"cannot start {command[0]}: {error.strerror}")
        stub = connect(path, board, name)
        # The emulator takes one connection, and it has it: the socket's name is of no more use,
        # and removed now, nothing is left of it even if this script is killed outright.
        shutil.rmtree(folder, ignore_errors=True)
        try:
            bridge.relay(stub, line)
        except (BrokenPipeError, ConnectionResetError):
            pass
    except Stopped as signalled:
        ended_by = signalled.args[0]
    finally:
        # A second signal must not cut the clean-up short.
        signal.pthread_sigmask(signal.SIG_BLOCK, signals)
        if board is not None:
            board.kill()
            board.wait()
        if out is not None:
            out.close()
        shutil.rmtree(folder, ignore_errors=True)
    if ended_by is not None:
        emulator.end_by(ended_by)


if __name__ == "__main__":
    main()
