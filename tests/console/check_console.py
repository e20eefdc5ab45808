#!/usr/bin/env python3
"""check_console.py <run script> [ctrl-d] [ctrl-z] [--at-once]: op-calc at the keyboard, as a
student meets it in a terminal (a pseudo-terminal here), on this build's target. Nothing is typed
before the first prompt shows; the menu must come after the operands, the result after the
operation, each within a few seconds of the Enter key.
Then each end of the input named must end the program with status 0: ctrl-d, Ctrl-D, as at a
Linux terminal; ctrl-z, Ctrl+Z then Enter, as at Windows' console (a Windows program's).
With --at-once the first line is typed the moment the first prompt shows, as a quick student
types it, and must be shown once (Wine's console, taking the keys late, once echoed it twice).
On every target, Ctrl-C must end it as it ends a program at a Linux terminal: in the student's
shell (an interactive bash), the prompt comes back on a line of its own, and $? is 130."""
import os
import pty
import re
import select
import shlex
import sys
import time

WAIT = 10  # seconds for each answer: a few, with room for a loaded machine
PROMPT = b"course-test-prompt> "

# A Windows console under Wine draws its text with cursor moves, and bash marks its prompt for
# bracketed paste: strip them, a move to the right being blanks, so that what is left is what a
# student reads.
CONTROL = re.compile(rb"\x1b\[\?25[lh]|\x1b\[\?2004[lh]|\x1b\[K|\x1b\[(\d*)C")


def screen(data):
    return CONTROL.sub(lambda m: b" " * int(m.group(1) or 0) if m.group(0).endswith(b"C") else b"",
                       data).replace(b"\r", b"")


class Terminal:
    """A pseudo-terminal with a program on its other side, and what it has shown."""

    def __init__(self, argv, env=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvpe(argv[0], argv, env or os.environ)
        self.shown = b""

    def wait_for(self, text, after):
        """None once the screen shows text, else why not."""
        start = time.monotonic()
        while time.monotonic() - start < WAIT:
            if text in screen(self.shown):
                return None
            if select.select([self.fd], [], [], 0.1)[0]:
                try:
                    data = os.read(self.fd, 4096)
                except OSError:
                    data = b""
                if not data:
                    break
                self.shown += data
        if text in screen(self.shown):
            return None
        return f"{text.decode()!r} did not show within {WAIT} s {after}"

    def type(self, keys, at_once=False):
        # A student reads the prompt before typing (unless at_once: a quick one does not).
        if not at_once:
            time.sleep(0.5)
        self.shown = b""
        os.write(self.fd, keys)

    def status(self):
        """The program's exit status once it has ended (within WAIT), else None."""
        start = time.monotonic()
        while time.monotonic() - start < WAIT:
            done, code = os.waitpid(self.pid, os.WNOHANG)
            if done:
                return os.waitstatus_to_exitcode(code)
            if select.select([self.fd], [], [], 0.1)[0]:
                try:
                    self.shown += os.read(self.fd, 4096)
                except OSError:  # the terminal closes as the program ends
                    pass
        return None

    def end(self):
        try:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        except OSError:
            pass


def converse(terminal, at_once=False):
    """The session up to a result: None, or what went wrong. With at_once, the first line is
    typed as soon as the prompt shows, and must be shown once."""
    steps = ((None, b"Enter your nums: ", "of the start, before anything was typed"),
             (b"7,3\r", b"3) DIV(/)\nEnter your operation: ", "of typing 7,3 and Enter"),
             (b"0\r", b"Result: 10\nEnter your nums: ", "of typing 0 and Enter"))
    for typed, wanted, after in steps:
        if typed:
            terminal.type(typed, at_once and typed == b"7,3\r")
        problem = terminal.wait_for(wanted, after)
        if problem:
            return problem
        if at_once and typed == b"7,3\r" and screen(terminal.shown).count(b"7,3") != 1:
            return (f"7,3, typed as the first prompt showed, was shown "
                    f"{screen(terminal.shown).count(b'7,3')} times, not once")
    return None


# Each end of the input: the keys, and what they are called.
ENDS = {"ctrl-d": (b"\x04", "Ctrl-D"), "ctrl-z": (b"\x1a\r", "Ctrl+Z then Enter")}


def end_of_input(run, end, at_once):
    """The end of the input ends op-calc, with status 0: None, or what went wrong."""
    keys, name = ENDS[end]
    terminal = Terminal([run, "op-calc"])
    problem = converse(terminal, at_once)
    if not problem:
        terminal.type(keys)
        status = terminal.status()
        if status != 0:
            problem = f"{name} did not end op-calc with status 0 (status {status})"
    if problem:
        print("what the terminal showed last:", screen(terminal.shown).decode(errors="replace"), sep="\n")
    terminal.end()
    return problem


def interrupted(run):
    """Ctrl-C ends op-calc in the student's shell: the prompt on a line of its own, $? 130."""
    env = dict(os.environ, PS1=PROMPT.decode(), TERM=os.environ.get("TERM", "xterm"))
    terminal = Terminal(["bash", "--norc", "--noprofile", "-i"], env)
    problem = terminal.wait_for(PROMPT, "of the shell's start")
    if not problem:
        terminal.type(shlex.join([run, "op-calc"]).encode() + b"\r")
        problem = converse(terminal)
    if not problem:
        terminal.type(b"\x03")
        problem = terminal.wait_for(PROMPT, "of Ctrl-C: op-calc did not end")
    if not problem:
        # What the student sees: the program's last prompt, perhaps the terminal's ^C, and the
        # shell's prompt at the start of a line of its own.
        if not re.search(rb"\n" + re.escape(PROMPT) + rb"$", screen(terminal.shown)):
            problem = "after Ctrl-C, the shell's prompt stands on the program's line"
    if not problem:
        terminal.type(b'echo "status=$?"\r')
        problem = terminal.wait_for(b"\nstatus=130\n", "of asking the shell for $?: Ctrl-C did not give 130")
    if problem:
        print("what the terminal showed last:", screen(terminal.shown).decode(errors="replace"), sep="\n")
    terminal.end()
    return problem


def main():
    words = sys.argv[2:]
    if len(sys.argv) < 2 or any(word not in (*ENDS, "--at-once") for word in words):
        sys.exit("usage: check_console.py <run script> [ctrl-d] [ctrl-z] [--at-once]")
    run = sys.argv[1]
    at_once = "--at-once" in words
    problems = []
    for end in (word for word in words if word in ENDS):
        problem = end_of_input(run, end, at_once)
        print(problem or f"op-calc answered at the keyboard, and {ENDS[end][1]} ended it with status 0")
        if problem:
            problems.append(problem)
    problem = interrupted(run)
    print(problem or "op-calc answered at the keyboard, and Ctrl-C ended it: the prompt on a new line, $? 130")
    if problem:
        problems.append(problem)
    if problems:
        sys.exit("check_console.py: " + "; ".join(problems))


if __name__ == "__main__":
    main()
