#!/usr/bin/env python3
"""run-on-stm32f1.py [--uart=<1|2>] <qemu-system-arm> <program.elf>, as run-on-stm32f1 starts it: runs one
program of the course on QEMU's stm32vldiscovery board (an STM32F100, a Cortex-M3 of the same
family as the STM32F103, with the same USART) and is the serial terminal at the other end of its
USART1 (or --uart's), through the course's runner for a framed console (targets/shared/host/framed_runner.py,
where the protocol is written down). QEMU connects USART1 to the first serial line, here the
runner's pipe, and USART2 to the second; the others have none. The image goes into flash at 0x08000000, which
the chip also shows at address 0, where the core finds its vector table.

Its standard input comes on descriptor 3 (see run-python).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "shared", "host"))
import framed_runner  # noqa: E402  pylint: disable=wrong-import-position


def main():
    arguments = sys.argv[1:]
    # With the console on USART2 (a build for a Nucleo's serial port), the runner's pipe is the
    # second serial line.
    lines = ["-serial", "stdio"]
    if arguments[:1] in (["--uart=1"], ["--uart=2"]):
        lines = ["-serial", "null"] * (int(arguments[0][-1]) - 1) + lines
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.exit("usage: run-on-stm32f1 [--uart=<1|2>] <qemu-system-arm> <program.elf>")
    qemu, program = arguments
    framed_runner.run("run-on-stm32f1", [qemu, "-M", "stm32vldiscovery", "-nographic",
                                         "-monitor", "none", *lines, "-kernel", program], program)


if __name__ == "__main__":
    main()
