#!/usr/bin/env python3
"""check_no_orphans.py <program> <runner...>: a target's runner must take everything it started
with it, however it ends. The program (one that reads its input, which waits for input that never comes) is
started through the runner, and once the runner has started its emulator, the runner is ended in
each way a student's terminal or a test can end it: SIGTERM (a test's timeout), SIGINT (Ctrl-C),
SIGHUP (the terminal closed), SIGKILL, and the death of whoever started it. Within a few seconds
no process it started may be left running."""
import os
import signal
import subprocess
import sys
import time


def children(pid):
    """The processes `pid` started, and theirs, as the kernel lists them."""
    found = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children", encoding="ascii") as file:
                for child in file.read().split():
                    found.append(int(child))
                    found.extend(children(int(child)))
    except OSError:
        pass
    return found


def running(pid):
    """Whether the process still runs: gone, or dead but not yet reaped (a zombie), is not."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as file:
            return file.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except OSError:
        return False


# What a runner starts with before its emulator, the program it is there to start.
LAUNCHERS = {"sh", "dash", "bash", "python3", "setpriv", "env"}


def name_of(pid):
    try:
        with open(f"/proc/{pid}/comm", encoding="ascii") as file:
            return file.read().strip()
    except OSError:
        return "?"


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def attempt(way, command):
    # The parent stands for the shell or test that started the runner; the runner's input is a
    # pipe that stays open, so the program waits for ever.
    parent = subprocess.Popen([sys.executable, "-c",
                               "import subprocess, sys; subprocess.run(sys.argv[1:])", *command],
                              stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    # Wait until the runner and what it starts are all there: among them a program that is not
    # one of the shells and launchers a runner starts with (the emulator: a runner may also become
    # it, as setpriv becomes qemu-ppc), and nothing new for half a second. (Ended while it is still
    # its shell or Python starting, for a second or more on a loaded machine, before it knows who
    # started it, a runner cannot be held to following its parent.)
    started, end = [], time.monotonic() + 60
    while time.monotonic() < end:
        time.sleep(0.5)
        now = [(pid, name_of(pid)) for pid in children(parent.pid)]
        if now == started and any(name not in LAUNCHERS for _, name in now):
            break
        started = now
    else:
        parent.kill()
        return f"{way}: the runner started no emulator within 60 s ({', '.join(n for _, n in started) or 'nothing'})"
    started = [pid for pid, _ in started]
    runner = started[0]
    if way == "its parent killed":
        parent.kill()
    else:
        os.kill(runner, getattr(signal, way.split()[0]))
    left = lambda: [pid for pid in started if running(pid)]  # noqa: E731
    gone = wait_for(lambda: not left(), 10)
    stuck = left()
    for pid in stuck:
        os.kill(pid, signal.SIGKILL)
    parent.kill()
    parent.wait()
    if not gone:
        names = [name_of(pid) for pid in stuck]
        return f"{way}: still running 10 s later: {', '.join(names)}"
    return None


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: check_no_orphans.py <program> <runner...>")
    command = [*sys.argv[2:], sys.argv[1]]
    failures = []
    for way in ("SIGTERM to the runner", "SIGINT to the runner", "SIGHUP to the runner",
                "SIGKILL to the runner", "its parent killed"):
        problem = attempt(way, command)
        print(problem or f"{way}: nothing left")
        if problem:
            failures.append(problem)
    if failures:
        sys.exit(f"check_no_orphans.py: {len(failures)} ways of ending the runner left processes running")


if __name__ == "__main__":
    main()
