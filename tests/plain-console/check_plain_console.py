#!/usr/bin/env python3
"""check_plain_console.py --cmake <cmake> --source <course> --toolchain <file>
    --build-type <type> --ninja <ninja> --work <folder> --board <emulator;arguments>
    --load <option> --runner <runner;arguments> [--define <NAME=value>]... <framed program>...

A board's plain console (COURSE_PLAIN_CONSOLE) as a student at a serial terminal program meets
it. The course is built again in <work> with the plain console, for the same target (and the
settings --define gives, as a student's own build may have them); then each
program runs on the emulated board (<board> -serial pty <load> <image>), halted until the test
has opened the pseudo-terminal that QEMU gives its serial line, as a serial terminal program
opens a port (pyserial: raw, 115200 baud, 8N1), as a student opens the terminal and then presses
the board's reset button. What the terminal gets must be, byte for byte, what the suite's own
(framed) build of the program prints through its runner, each newline as CR LF: the lesson's
text and nothing of the framing. op-calc must show what is typed, take Backspace, answer each
line, and end at Ctrl-D with what the framed build prints at the end of its input.
"""
import argparse
import os
import re
import subprocess
import sys
import time

import serial  # pylint: disable=import-error

WAIT = 20  # seconds for a board to start and print, with room for a loaded machine

# op-calc's session: what is typed, line by line, and what the same input is to the framed build.
TYPED = [b"7,4\x7f3\r", b"0\r", b"\x04"]
PIPED = b"7,3\n0\n"
# What the terminal shows of each typed line: the line as it stands, Backspace as a step back
# over a blank, Enter as CR LF; Ctrl-D nothing.
ECHO = [b"7,4\b \b3\r\n", b"0\r\n", b""]
PROMPTS = [b"Enter your nums: ", b"Enter your operation: "]


def terminal(data):
    """What a program's output is on a serial line to a terminal: each newline as CR LF."""
    return data.replace(b"\n", b"\r\n")


def build(args, programs):
    names = [os.path.basename(p) for p in programs]
    configure = [args.cmake, "-S", args.source, "-B", args.work, "-G", "Ninja",
                 f"-DCMAKE_MAKE_PROGRAM={args.ninja}", f"--toolchain={args.toolchain}",
                 f"-DCMAKE_BUILD_TYPE={args.build_type}", "-DCOURSE_PLAIN_CONSOLE=ON",
                 "-DBUILD_TESTING=OFF", *[f"-D{define}" for define in args.define]]
    for command in (configure, [args.cmake, "--build", args.work, "--target", *names]):
        done = subprocess.run(command, capture_output=True, check=False)
        if done.returncode != 0:
            sys.exit(f"check_plain_console.py: {' '.join(command)} failed:\n"
                     + (done.stdout + done.stderr).decode(errors="replace"))
    return {name: os.path.join(args.work, "bin", name) for name in names}


def framed_output(runner, program, stdin=b""):
    done = subprocess.run([*runner, program], input=stdin, capture_output=True, timeout=120,
                          check=False)
    if done.returncode != 0 or done.stderr:
        sys.exit(f"check_plain_console.py: {program} through {runner[0]}: status {done.returncode}, "
                 f"{done.stderr.decode(errors='replace')!r}")
    return done.stdout


def upto_prompt(wanted, shown):
    """What the terminal must show by the next prompt after what it shows (all of it, after the
    last prompt)."""
    tail = wanted[len(shown):]
    ends = [tail.index(prompt) + len(prompt) for prompt in PROMPTS if prompt in tail]
    return wanted[:len(shown) + min(ends)] if ends else wanted


class Board:
    """The emulated board, halted, with its serial line on a pseudo-terminal that a serial
    terminal program has open."""

    def __init__(self, board, load, image):
        self.qemu = subprocess.Popen(  # pylint: disable=consider-using-with
            [*board, "-S", "-monitor", "stdio", "-serial", "pty", load, image],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        said = b""
        start = time.monotonic()
        while time.monotonic() - start < WAIT:
            line = self.qemu.stdout.readline()
            said += line
            found = re.search(rb"char device redirected to (/dev/pts/\d+)", line)
            if found:
                self.port = serial.Serial(found.group(1).decode(), 115200, timeout=0.1)
                return
            if not line:
                break
        self.stop()
        sys.exit(f"check_plain_console.py: QEMU gave its serial line no pseudo-terminal: {said!r}")

    def reset(self):
        """The board runs from its reset: the student has the terminal open, and presses reset."""
        self.qemu.stdin.write(b"cont\n")
        self.qemu.stdin.flush()

    def read_until(self, wanted, shown):
        """What the terminal shows, once it has shown as much as `wanted` (or after WAIT
        seconds), and then whatever follows within half a second."""
        start = time.monotonic()
        while len(shown) < len(wanted) and time.monotonic() - start < WAIT:
            shown += self.port.read(4096)
        quiet = time.monotonic()
        while time.monotonic() - quiet < 0.5:
            more = self.port.read(4096)
            if more:
                shown += more
                quiet = time.monotonic()
        return shown

    def stop(self):
        self.qemu.kill()
        self.qemu.wait()


def main():
    parser = argparse.ArgumentParser()
    for option in ("cmake", "source", "toolchain", "build-type", "ninja", "work", "board", "load",
                   "runner"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--define", action="append", default=[])
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    board = args.board.split(";")
    runner = args.runner.split(";")
    plain = build(args, args.programs)
    problems = []
    for program in args.programs:
        name = os.path.basename(program)
        session = name == "op-calc"
        wanted = terminal(framed_output(runner, program, PIPED if session else b""))
        if session:
            # The framed build's output with what the terminal shows of each typed line after
            # the prompt that asked for it, and the rest after the end of the input.
            expected = b""
            rest = wanted
            for prompt, echo in zip(PROMPTS, ECHO):
                cut = rest.index(prompt) + len(prompt)
                expected += rest[:cut] + echo
                rest = rest[cut:]
            wanted = expected + rest
        on_board = Board(board, args.load, plain[name])
        try:
            on_board.reset()
            if not session:
                shown = on_board.read_until(wanted, b"")
            else:
                shown = on_board.read_until(upto_prompt(wanted, b""), b"")
                for typed in TYPED:
                    time.sleep(0.3)  # a student reads the prompt first
                    on_board.port.write(typed)
                    shown = on_board.read_until(upto_prompt(wanted, shown), shown)
        finally:
            on_board.stop()
        if shown != wanted:
            problems.append(f"{name}: the terminal showed\n  {shown!r}\nwhere the lesson prints\n  {wanted!r}")
        else:
            print(f"ok: {name}: {len(shown)} bytes, as the lesson prints them")
    if problems:
        sys.exit("check_plain_console.py: " + "\n".join(problems))


if __name__ == "__main__":
    main()
