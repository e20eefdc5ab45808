#!/usr/bin/env python3
"""check_sessions.py <folder> <first> <sessions> <newline: LF or CRLF> <program> [runner...]: feeds
each session in <folder> (written by op-calc-sessions, numbered from 0; <first> is the number of
the first among all the sessions, for the messages) to the program through the target's console,
the way a student's shell would: once with standard output and error apart, once with both in
one pipe, which keeps the order in which they were written. Each run must give the model's
bytes, stream by stream and in order, and exit with status 0. Two sessions run at a time: a run
on an emulated board waits for the emulator about half its time, so two keep one core busy, and
CTest runs the parts side by side as its -j allows."""
import concurrent.futures
import os
import subprocess
import sys


def read(path):
    with open(path, "rb") as file:
        return file.read()


def as_written(data, newline):
    """What the program wrote, from what reached the pipe: in text mode each newline came as
    CR LF."""
    if newline != "CRLF":
        return data, None
    bare = data.replace(b"\r\n", b"")
    if b"\n" in bare:
        return data, "a newline without the carriage return that text mode adds"
    return data.replace(b"\r\n", b"\n"), None


def first_difference(expected, actual):
    at = 0
    while at < len(expected) and at < len(actual) and expected[at] == actual[at]:
        at += 1
    start = max(0, at - 40)
    return (f"they differ at byte {at}:\n      expected ...{expected[start:at + 40]!r}\n"
            f"      actual   ...{actual[start:at + 40]!r}")


def check(folder, first, number, newline, command):
    base = os.path.join(folder, str(number))
    session = read(base + ".in")
    problems = []
    try:
        apart = subprocess.run(command, input=session, capture_output=True, timeout=120,
                               check=False)
        together = subprocess.run(command, input=session, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=120, check=False)
    except subprocess.TimeoutExpired:
        return f"session {first + number}, input {session!r}:\n    the program did not end within 120 s"
    for what, status, actual, expected in (
            ("standard output", apart.returncode, apart.stdout, read(base + ".out")),
            ("standard error", apart.returncode, apart.stderr, read(base + ".err")),
            ("both streams in order", together.returncode, together.stdout, read(base + ".both"))):
        actual, wrong = as_written(actual, newline)
        if wrong:
            problems.append(f"{what}: {wrong}")
        elif actual != expected:
            problems.append(f"{what}: {first_difference(expected, actual)}")
        if status != 0:
            problems.append(f"{what}: exit status {status}, expected 0")
    if problems:
        return f"session {first + number}, input {session!r}:\n    " + "\n    ".join(problems)
    return None


def main():
    if len(sys.argv) < 6:
        sys.exit("usage: check_sessions.py <folder> <first> <sessions> <LF|CRLF> <program> [runner...]")
    folder, first, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    newline, program = sys.argv[4], sys.argv[5]
    command = [*sys.argv[6:], program]
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        failures = [f for f in pool.map(lambda n: check(folder, first, n, newline, command),
                                        range(count)) if f]
    if failures:
        print("\n".join(failures[:5]))
        sys.exit(f"check_sessions.py: {len(failures)} of {count} sessions differ from the model")
    print(f"{count} sessions (from {first}): every answer, stream by stream and in order, is the model's")


if __name__ == "__main__":
    main()
