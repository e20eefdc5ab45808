#!/usr/bin/env python3
"""check_console.py <run script> <ctrl-d|ctrl-c>: op-calc at the keyboard, as a student meets it in
a terminal (a pseudo-terminal here), on this build's target. Nothing is typed before the first
prompt shows; the menu must come after the operands, the result after the operation, each within
a few seconds of the Enter key; then Ctrl-D, the end of the input, ends the program with status 0.
Under Wine, whose console in a terminal has no key for the end of the input (Windows' own takes
Ctrl-Z and Enter), Ctrl-C must end it."""
import os
import pty
import re
import select
import sys
import time

WAIT = 10  # seconds for each answer: a few, with room for a loaded machine

# A Windows console under Wine draws its text with cursor moves: strip them, a move to the right
# being blanks, so that what is left is what a student reads.
CONTROL = re.compile(rb"\x1b\[\?25[lh]|\x1b\[K|\x1b\[(\d*)C")


def screen(data):
    return CONTROL.sub(lambda m: b" " * int(m.group(1) or 0) if m.group(0).endswith(b"C") else b"",
                       data).replace(b"\r", b"")


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("ctrl-d", "ctrl-c"):
        sys.exit("usage: check_console.py <run script> <ctrl-d|ctrl-c>")
    end = b"\x04" if sys.argv[2] == "ctrl-d" else b"\x03"
    pid, terminal = pty.fork()
    if pid == 0:
        os.execv(sys.argv[1], [sys.argv[1], "op-calc"])
    shown = b""

    def wait_for(text, after):
        nonlocal shown
        start = time.monotonic()
        while time.monotonic() - start < WAIT:
            if text in screen(shown):
                return None
            ready, _, _ = select.select([terminal], [], [], 0.1)
            if ready:
                try:
                    data = os.read(terminal, 4096)
                except OSError:
                    data = b""
                if not data:
                    break
                shown += data
        if text in screen(shown):
            return None
        return f"{text.decode()!r} did not show within {WAIT} s {after}"

    problems = []
    steps = ((None, b"Enter your nums: ", "of the start, before anything was typed"),
             (b"7,3\r", b"3) DIV(/)\nEnter your operation: ", "of typing 7,3 and Enter"),
             (b"0\r", b"Result: 10\nEnter your nums: ", "of typing 0 and Enter"))
    for typed, wanted, after in steps:
        if typed:
            # A student reads the prompt before typing; under Wine the console takes the keys
            # as a Windows console does only once the program asks for them.
            time.sleep(0.5)
            shown = b""
            os.write(terminal, typed)
        problem = wait_for(wanted, after)
        if problem:
            problems.append(problem)
            break
    status = None
    if not problems:
        time.sleep(0.5)
        os.write(terminal, end)
        start = time.monotonic()
        while time.monotonic() - start < WAIT and status is None:
            done, code = os.waitpid(pid, os.WNOHANG)
            if done:
                status = os.waitstatus_to_exitcode(code)
            elif select.select([terminal], [], [], 0.1)[0]:
                try:
                    os.read(terminal, 4096)
                except OSError:  # the terminal closes as the program ends
                    pass
        if end == b"\x04" and status != 0:
            problems.append(f"Ctrl-D did not end op-calc with status 0 (status {status})")
        elif status is None:
            problems.append(f"Ctrl-C did not end op-calc within {WAIT} s")
    if status is None:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    if problems:
        print("what the terminal showed last:", screen(shown).decode(errors="replace"), sep="\n")
        sys.exit("check_console.py: " + "; ".join(problems))
    print(f"op-calc answered at the keyboard, and {sys.argv[2]} ended it")


if __name__ == "__main__":
    main()
