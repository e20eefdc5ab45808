#!/usr/bin/env python3
"""run-on-uno.py <qemu-system-avr> <program.elf>, as run-on-uno starts it: runs one program of
the course on QEMU's emulated Arduino Uno (an ATmega328P) and is the serial terminal at the other
end of its UART, through the course's runner for a framed console (targets/shared/host/framed_runner.py,
where the protocol is written down). QEMU's "uno" board puts its one UART on the first serial
line, here the runner's pipe, and loads the image into flash (-bios).

Its standard input comes on descriptor 3 (see run-python).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "shared", "host"))
import framed_runner  # noqa: E402  pylint: disable=wrong-import-position


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: run-on-uno <qemu-system-avr> <program.elf>")
    qemu, program = sys.argv[1], sys.argv[2]
    framed_runner.run("run-on-uno", [qemu, "-M", "uno", "-nographic", "-monitor", "none",
                                     "-serial", "stdio", "-bios", program], program)


if __name__ == "__main__":
    main()
