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
the bytes on between gdb's pipe and the socket, both ways, until either side ends. Then it stops
the emulator at once: nothing is left running. The folder goes as soon as the connection is
made, so that nothing is left lying about either. The program's own standard output and error
go to gdb's standard error (gdb's pipe is this script's standard output), and its standard input
is empty; or, where the environment names them, COURSE_GDB_STUB_OUTPUT is the file its output and
errors go to and COURSE_GDB_STUB_INPUT the file it reads (the memory walks show a program's
output and give it its input so).
"""
import os
import selectors
import shutil
import signal
import socket
import sys
import tempfile
import time

import emulator  # beside this file, in targets/shared/host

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


def relay(stub):
    """gdb's pipe to the stub and back, until one of them closes."""
    selector = selectors.DefaultSelector()
    selector.register(0, selectors.EVENT_READ)
    selector.register(stub, selectors.EVENT_READ)
    while True:
        for key, _ in selector.select():
            if key.fileobj == 0:
                data = os.read(0, 65536)
                if not data:
                    return
                stub.sendall(data)
            else:
                data = stub.recv(65536)
                if not data:
                    return
                os.write(1, data)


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
    try:
        # gdb closes the pipe when it ends, however it ends; should this script be left behind
        # all the same, it ends with gdb, and the kernel ends the emulator with it (emulator.py).
        emulator.follow_parent()
        path = os.path.join(folder, "stub")
        try:
            output = os.environ.get("COURSE_GDB_STUB_OUTPUT")
            given = os.environ.get("COURSE_GDB_STUB_INPUT")
            with open(output or os.devnull, "wb") as out, open(given or os.devnull, "rb") as read:
                board = emulator.start([word.replace(PLACE, path) for word in command],
                                       stdin=read, stdout=out if output else 2,
                                       stderr=out if output else None)
        except OSError as error:
            fail(f"cannot start {command[0]}: {error.strerror}")
        stub = connect(path, board, name)
        # The emulator takes one connection, and it has it: the socket's name is of no more use,
        # and removed now, nothing is left of it even if this script is killed outright.
        shutil.rmtree(folder, ignore_errors=True)
        try:
            relay(stub)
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
        shutil.rmtree(folder, ignore_errors=True)
    if ended_by is not None:
        # Ended by the same signal, so that whoever waits for this script sees how it ended.
        signal.signal(ended_by, signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_UNBLOCK, {ended_by})
        os.kill(os.getpid(), ended_by)


if __name__ == "__main__":
    main()
