#!/usr/bin/env python3
"""check_protocol.py <runner...>: the runner of a board with a framed console
(targets/shared/host/framed_runner.py, where the protocol is written down) places every byte the
board sends, and says so when it meets one it cannot place. The runner's last word, its emulator,
is replaced by a stand-in board that sends a fixed line (a table of cases below), so that a line
no working console sends can be tried: what the runner then writes to each stream, and its exit
status."""
import os
import stat
import subprocess
import sys
import tempfile

DLE, SO, SI, EOT, ACK = 0x10, 0x0E, 0x0F, 0x04, 0x06

# What the board sends, then what the runner must write to standard output and to standard error
# (where `said` is given, followed by one line of the runner's own that begins so) and its exit
# status.
CASES = [
    ("a plain run", bytes([ACK]) + b"hi\n" + bytes([EOT, 0]), b"hi\n", b"", 0, None),
    ("both streams, every control byte escaped, a status",
     bytes([ACK]) + b"out" + bytes([SO]) + b"err" + bytes([SI, DLE, ACK, DLE, SO, DLE, EOT, DLE, DLE])
     + bytes([EOT, 3]),
     b"out" + bytes([ACK, SO, EOT, DLE]), b"err", 3, None),
    ("a second ACK: a data byte sent without its DLE",
     bytes([ACK]) + b"a" + bytes([ACK]) + b"b" + bytes([EOT, 0]), b"a", b"", 1,
     "the board sent ACK (0x06) again, at byte 2 of its line"),
    ("a second ACK on standard error",
     bytes([ACK, SO]) + b"e" + bytes([ACK, SI]) + b"o" + bytes([EOT, 0]), b"", b"e", 1,
     "the board sent ACK (0x06) again, at byte 3 of its line"),
]


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: check_protocol.py <runner...> <emulator>")
    runner = sys.argv[1:-1]
    name = next((os.path.basename(word) for word in runner if "run-on" in word), runner[0])
    failures = []
    with tempfile.TemporaryDirectory(prefix="course protocol & (runner) ") as folder:
        for what, line, out, err, status, said in CASES:
            board = os.path.join(folder, "board")
            with open(os.path.join(folder, "line"), "wb") as file:
                file.write(line)
            # The stand-in board: its line, then it waits, as a board that has ended does, until
            # the runner stops it.
            with open(board, "w", encoding="utf-8") as file:
                file.write(f"#!/bin/sh\ncat '{folder}/line'\nexec sleep 60\n")
            os.chmod(board, stat.S_IRWXU)
            done = subprocess.run([*runner, board, os.path.join(folder, "program.elf")],
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=60, check=False)
            # The runner's own line: its name, then what it met, on one line.
            own = f"{name}: {said}".encode() if said is not None else None
            right_err = (done.stderr == err if own is None else
                         done.stderr.startswith(err + own) and done.stderr.count(b"\n") == 1
                         and done.stderr.endswith(b"\n"))
            if done.stdout != out or not right_err or done.returncode != status:
                failures.append(
                    f"{what}: the board sent {line!r}; the runner wrote {done.stdout!r} and "
                    f"{done.stderr!r} on standard error, status {done.returncode}; expected {out!r}, "
                    f"{err if own is None else err + own + b'... (one line)'!r}, status {status}")
    if failures:
        sys.exit("check_protocol.py: " + "\ncheck_protocol.py: ".join(failures))
    print(f"{name} placed every byte of {len(CASES)} lines, and named the byte it could not place")


if __name__ == "__main__":
    main()
