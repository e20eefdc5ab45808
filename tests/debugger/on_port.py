#!/usr/bin/env python3
"""on_port.py <board command...> -- <gdb command...>: a debugger session over a TCP port, as gdb
meets a real board's probe (OpenOCD waits for gdb on port 3333): the board is started first,
halted, its gdb stub listening on a free port of this machine, then gdb, which connects with
"target remote 127.0.0.1:<port>". "<port>" in either command stands for the port. gdb's output
and status are this script's; the board ends with the session (or is ended then).

A port is picked free, but another test may take it before the board does: then the board ends
at once, and another port is tried."""
import socket
import subprocess
import sys
import threading
import time

READY_SECONDS = 60


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start(board):
    """The board, once its stub listens; None if it ended first (its port was taken)."""
    port = free_port()
    process = subprocess.Popen(  # pylint: disable=consider-using-with
        [part.replace("<port>", str(port)) for part in board],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    ready = threading.Event()
    said = []

    def watch():
        for line in process.stderr:
            said.append(line.decode(errors="replace"))
            if b"QEMU waiting for connection" in line:
                ready.set()

    threading.Thread(target=watch, daemon=True).start()
    deadline = time.monotonic() + READY_SECONDS
    while time.monotonic() < deadline and not ready.is_set():
        if process.poll() is not None:
            return None, port, "".join(said)
        ready.wait(0.05)
    if not ready.is_set():
        process.kill()
        sys.exit(f"on_port.py: the board's stub did not listen within {READY_SECONDS} s: {''.join(said)}")
    return process, port, ""


def main():
    if "--" not in sys.argv:
        sys.exit("usage: on_port.py <board command...> -- <gdb command...>")
    split = sys.argv.index("--")
    board, gdb = sys.argv[1:split], sys.argv[split + 1:]
    said = ""
    for _ in range(3):
        process, port, said = start(board)
        if process is not None:
            break
    else:
        sys.exit(f"on_port.py: the board could not take a port: {said}")
    try:
        status = subprocess.run([part.replace("<port>", str(port)) for part in gdb],
                                check=False).returncode
    finally:
        process.kill()
        process.wait()
    sys.exit(status)


if __name__ == "__main__":
    main()
