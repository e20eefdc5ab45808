#!/usr/bin/env python3
"""check_streams.py <program> <runner...>: the program's standard streams are its own. Run through
the target's runner with its output and its errors on one pipe, as in
`run <program> </dev/null 2>&1 | cat`, the pipe must see its end when the runner ends: nothing the
runner started (an emulator's helper, Wine's server and services) may keep it open after. Three
runs in a row, as a student or a script makes them; a target whose runner keeps state between
programs (a Wine session) gives a runner that starts each from the state of a fresh machine."""
import os
import subprocess
import sys
import threading
import time

GRACE = 3  # seconds between the runner's end and the pipe's: a loaded machine's worth
LIMIT = 60  # seconds for the whole run


def holders(inode):
    """The processes that hold the pipe open, by name."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == os.getpid():  # this test holds the end it reads
            continue
        try:
            for fd in os.listdir(f"/proc/{pid}/fd"):
                if os.readlink(f"/proc/{pid}/fd/{fd}") == f"pipe:[{inode}]":
                    with open(f"/proc/{pid}/cmdline", "rb") as file:
                        line = file.read().replace(b"\0", b" ").decode(errors="replace").strip()
                    found.append(f"{pid} {line}")
                    break
        except OSError:
            continue
    return found


def attempt(command):
    read, write = os.pipe()
    inode = os.fstat(read).st_ino
    ended = {}

    def drain():
        while os.read(read, 65536):
            pass
        ended["pipe"] = time.monotonic()

    reader = threading.Thread(target=drain, daemon=True)
    reader.start()
    runner = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=write, stderr=write)
    os.close(write)
    try:
        status = runner.wait(timeout=LIMIT)
    except subprocess.TimeoutExpired:
        runner.kill()
        runner.wait()
        return f"the runner did not end within {LIMIT} s"
    stopped = time.monotonic()
    reader.join(GRACE)
    if reader.is_alive():
        held = holders(inode)
        reader.join(LIMIT)
        late = f"{ended['pipe'] - stopped:.1f} s" if "pipe" in ended else f"more than {LIMIT} s"
        return (f"the pipe saw its end {late} after the program ended (status {status}); it was held "
                f"open by: {'; '.join(held) or 'nobody left to name'}")
    os.close(read)
    if status != 0:
        return f"the program ended with status {status}"
    return None


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: check_streams.py <program> <runner...>")
    command = [*sys.argv[2:], sys.argv[1]]
    failures = 0
    for run in (1, 2, 3):
        problem = attempt(command)
        print(f"run {run}: {problem or 'the pipe saw its end when the program ended'}")
        failures += problem is not None
    if failures:
        sys.exit(f"check_streams.py: {failures} of 3 runs left the program's streams open after it")


if __name__ == "__main__":
    main()
