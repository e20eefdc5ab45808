"""The course's runner for a board whose console is its UART (framed_console.cpp): it starts the
emulated board with its serial line on a pipe, and is the serial terminal at the other end.
Each such board has a small runner of its own (targets/avr/run-on-uno.py,
targets/stm32f1/run-on-stm32f1.py) that says how to start its emulator and calls run() here.

Such a board has one line and no semihosting: nothing else tells the host what the program
prints on which stream, or that it has ended. So the console of the board and this runner speak
a small protocol over the line:

  board to host   ACK (0x06) first, once the board takes input; then bytes are standard output;
                  SO (0x0E) switches to standard error, SI (0x0F) back; DLE (0x10) makes the
                  next byte plain data, whatever it is; EOT (0x04) then one byte is the end: the
                  program has ended with that exit status.
  host to board   nothing before the ACK (a byte the board's UART gets before it is ready would
                  be lost); then this runner's standard input as it comes, each DLE, EOT or NAK
                  in it sent after a DLE, so that every byte value reaches the program as it was;
                  then EOT, which the console reads as the end of the input, as a serial terminal
                  user types Ctrl-D. An input that cannot be read (a folder, a closed stream) is sent
                  as NAK (0x15) and the host's error number, which the program sees as a failed
                  read with that errno.

The runner writes each stream to its own as soon as the board has sent it, stops QEMU at the end
and exits with the program's status. A byte that the protocol has no place for (a second ACK: the
board is ready once) means that the board's console and this runner no longer agree on what the
bytes mean: the runner says so in one line, with where on the line it came, and exits with status
1, rather than guess (a data byte sent unescaped would otherwise vanish without a word). If it cannot write its output, it says so in one line, as
the course's programs do, and exits with status 1. QEMU never outlives it (emulator.py).

Its standard input comes on descriptor 3 (see run-python).
"""
import os
import sys
import threading

import emulator

DLE, SO, SI, EOT, NAK, ACK = 0x10, 0x0E, 0x0F, 0x04, 0x15, 0x06


def escape(data):
    """Bytes for the board's line: each DLE, EOT or NAK in them after a DLE, so that every byte
    value reaches the program as it was."""
    escaped = bytearray()
    for byte in data:
        if byte in (DLE, EOT, NAK):
            escaped.append(DLE)
        escaped.append(byte)
    return bytes(escaped)


class Frames:
    """The board's side of the line, decoded as it comes: feed() takes the next bytes read and
    returns what they hold, in order: ("data", 1 or 2, bytes) for standard output or error,
    ("ready",) once the board takes input, ("end", status) when the program has ended, or
    ("fault", what) for a byte the protocol has no place for, after which nothing more is
    decoded. Bytes after the end are no part of the program's output."""

    def __init__(self):
        self.fd = 1          # where the line's bytes go now: standard output, or 2 after SO
        self.escaped = False
        self.ending = False  # EOT has come: the next byte is the exit status
        self.ended = False
        self.ready = False   # the board's ACK has come
        self.offset = 0      # how many bytes of the line came before this chunk

    def feed(self, chunk):
        events = []
        data = bytearray()

        def flush():
            if data:
                events.append(("data", self.fd, bytes(data)))
                data.clear()

        for at, value in enumerate(chunk, self.offset):
            if self.ended:
                break
            if self.ending:
                flush()
                events.append(("end", value))
                self.ended = True
            elif self.escaped:
                self.escaped = False
                data.append(value)
            elif value == DLE:
                self.escaped = True
            elif value == ACK and self.ready:
                flush()
                events.append(("fault", f"the board sent ACK (0x06) again, at byte {at} of its line: "
                                        "its console broke the protocol (a data byte sent without DLE?)"))
                self.ended = True
            elif value == ACK:
                flush()
                self.ready = True
                events.append(("ready",))
            elif value in (SO, SI):
                # What came before the switch goes out first: the order stays.
                flush()
                self.fd = 2 if value == SO else 1
            elif value == EOT:
                self.ending = True
            else:
                data.append(value)
        flush()
        self.offset += len(chunk)
        return events


def type_input(board, readable, ready):
    """The runner's standard input to the board, escaped, and how it ended, once the board is
    ready. What the board does not read before it ends is of no matter: stop quietly then."""
    ready.wait()
    try:
        while True:
            try:
                if not readable:
                    raise OSError(9, "Bad file descriptor")  # EBADF, as a read of it would
                chunk = os.read(emulator.INPUT, 4096)
            except OSError as error:
                board.stdin.write(bytes([NAK, error.errno & 0xFF]))
                break
            if not chunk:
                board.stdin.write(bytes([EOT]))
                break
            board.stdin.write(escape(chunk))
            board.stdin.flush()
        board.stdin.flush()
    except OSError:
        pass


def run(runner, command, program):
    """Runs `program` on the board that `command` (the emulator and its arguments, the serial
    line on its standard input and output) starts; `runner` is the runner's name, for its
    messages. Exits with the program's status."""
    name = os.path.splitext(os.path.basename(program))[0]
    readable = emulator.taken(emulator.INPUT)
    writable = {1: emulator.taken(1), 2: emulator.taken(2)}
    board = emulator.start(
        command, stdin=emulator.subprocess.PIPE, stdout=emulator.subprocess.PIPE,
        stderr=emulator.subprocess.PIPE)
    emulator.stop_with_signals(board)
    emulator.follow_parent()
    ready = threading.Event()
    threading.Thread(target=type_input, args=(board, readable, ready), daemon=True).start()

    def write(fd, data):
        if not writable[fd]:
            raise OSError(9, os.strerror(9))
        while data:
            data = data[os.write(fd, data):]

    frames = Frames()
    status = None
    fault = None
    line = board.stdout.fileno()
    try:
        while status is None and fault is None:
            chunk = os.read(line, 4096)
            if not chunk:
                break
            for event in frames.feed(chunk):
                if event[0] == "ready":
                    ready.set()
                elif event[0] == "end":
                    status = event[1]
                elif event[0] == "fault":
                    fault = event[1]
                else:
                    write(event[1], event[2])
    except OSError as error:
        board.kill()
        try:
            os.write(2, f"{name}: could not write standard output: {error.strerror}\n".encode())
        except OSError:
            pass
        sys.exit(1)
    board.kill()
    board.wait()
    if fault is not None:
        sys.exit(f"{runner}: {fault}")
    if status is None or status < 0:
        problem = board.stderr.read().decode(errors="replace").strip()
        sys.exit(f"{runner}: the board stopped before {name} ended{': ' + problem if problem else ''}")
    sys.exit(status)

