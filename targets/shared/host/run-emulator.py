#!/usr/bin/env python3
"""run-emulator.py <emulator> [arguments...], as run-emulator starts it: runs the emulator with
the runner's standard input (descriptor 3, see run-python), output and error as its own, and
exits with its status.

Where the emulator hands the program's console straight to the host's streams (semihosting on
the Cortex-M3), it could run by itself, but then nothing would stop it: QEMU does not end on
Ctrl-C, SIGTERM or SIGHUP while the program waits for input, and it goes on when whoever started
it has gone. This runner kills it then (emulator.py)."""
import sys

import emulator


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: run-emulator <emulator> [arguments...]")
    # A stream that was closed stays closed for the emulator, as it was given.
    closed = [fd for fd, own in ((0, emulator.INPUT), (1, 1), (2, 2)) if not emulator.taken(own)]
    board = emulator.start(sys.argv[1:], stdin=emulator.INPUT, closed=closed)
    emulator.stop_with_signals(board)
    emulator.follow_parent()
    sys.exit(board.wait())


if __name__ == "__main__":
    main()
