#!/usr/bin/env python3
"""check_writes.py <case> <LF|CRLF> <console_writes program> [runner...]: what the program
(console_writes.cpp) writes reaches this machine through the target's console (its emulator or
runner) byte for byte as the program wrote it. The cases:
  parts       every part, standard output and standard error each against its golden file
              (writes.stdout.expected, writes.stderr.expected beside this script); each line of
              the input is 64 bytes long, a board's buffer of input full (the Cortex-M3's), so
              that each line the program reads after a long write comes from the host then;
  in-turns    both streams into one pipe, lines written by turns, against in-turns.expected: a
              console that holds standard output back sends it at each line end;
  full        300 bytes in one fwrite() into a full device (/dev/full): the program fails with one
              line that says so, and fwrite() never says it wrote them all;
  size-limit  the same 300 bytes into a file that may grow to 260 bytes only (RLIMIT_FSIZE, as a
              disk that fills up mid-write): the host takes part of a write, the file holds
              exactly the first 260 bytes, and the program fails with one line, as on a full disk.
Where the C library writes in text mode (CRLF: Windows), each "\\n" reaches the file as CR LF."""
import os
import resource
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LIMIT = 260
PARTS_INPUT = b"".join(first + b"." * 62 + b"\n" for first in (b"p", b"1", b"2"))
TIMEOUT = 120


def golden(name):
    with open(os.path.join(HERE, name), "rb") as file:
        return file.read()


def shown(data):
    """A short view of some bytes, for a line that says where they differ."""
    return repr(data[:80]) + ("..." if len(data) > 80 else "")


def difference(what, expected, got):
    """Where `got` first differs from `expected`, in one line; None if they are the same."""
    if got == expected:
        return None
    at = next((i for i, (a, b) in enumerate(zip(expected, got)) if a != b), min(len(expected), len(got)))
    line = expected[:at].count(b"\n") + 1
    return (f"{what}: {len(got)} bytes where {len(expected)} were expected; the first difference is at "
            f"byte {at} (line {line} of the golden file): expected {shown(expected[at:])}, got {shown(got[at:])}")


def one_line(name, stderr):
    """Whether standard error is the one line of a program whose output was lost."""
    prefix = f"{name}: could not write standard output: ".encode()
    return stderr.startswith(prefix) and stderr.count(b"\n") == 1 and stderr.endswith(b"\n") and len(stderr) > len(prefix) + 1


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("parts", "in-turns", "full", "size-limit") \
            or sys.argv[2] not in ("LF", "CRLF"):
        sys.exit("usage: check_writes.py <parts|in-turns|full|size-limit> <LF|CRLF> <program> [runner...]")
    case, text_mode = sys.argv[1], sys.argv[2] == "CRLF"
    program = sys.argv[3]
    command = [*sys.argv[4:], program]
    name = os.path.splitext(os.path.basename(program))[0]

    def as_written(data):
        return data.replace(b"\r\n", b"\n") if text_mode else data

    problems = []
    with tempfile.TemporaryDirectory() as folder:
        output = os.path.join(folder, "stdout")
        if case == "parts":
            done = subprocess.run(command, input=PARTS_INPUT, capture_output=True,
                                  timeout=TIMEOUT, check=False)
            problems += [difference("standard output", golden("writes.stdout.expected"), as_written(done.stdout)),
                         difference("standard error", golden("writes.stderr.expected"), as_written(done.stderr))]
            if done.returncode != 0:
                problems.append(f"the program ended with status {done.returncode}")
        elif case == "in-turns":
            done = subprocess.run(command, input=b"o", stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=TIMEOUT, check=False)
            problems.append(difference("both streams in one pipe", golden("in-turns.expected"),
                                       as_written(done.stdout)))
            if done.returncode != 0:
                problems.append(f"the program ended with status {done.returncode}")
        else:
            limited = case == "size-limit"

            def limit():
                # A file past its limit fails the write with EFBIG; the signal that would end the
                # program (or its emulator) first is ignored, as the write's error is the point.
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, LIMIT))

            with open(os.path.join(folder, "stdin"), "wb") as file:
                file.write(b"w")
            with open(os.path.join(folder, "stdin"), "rb") as stdin, \
                    open(output if limited else "/dev/full", "wb") as stdout:
                done = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                                      timeout=TIMEOUT, check=False, preexec_fn=limit if limited else None)
            if done.returncode != 1 or not one_line(name, done.stderr):
                problems.append(f"the program ended with status {done.returncode} and wrote {shown(done.stderr)} "
                                f"on standard error; expected status 1 and one line: {name}: could not write "
                                "standard output: <reason>")
            if limited:
                with open(output, "rb") as file:
                    kept = file.read()
                letters = bytes(ord("A") + i % 26 for i in range(300))
                problems.append(difference(f"the file that may hold {LIMIT} bytes", letters[:LIMIT], kept))
    problems = [problem for problem in problems if problem]
    if problems:
        sys.exit("check_writes.py: " + "\ncheck_writes.py: ".join(problems))
    print(f"{case}: the console passed on every byte as the program wrote it")


if __name__ == "__main__":
    main()
