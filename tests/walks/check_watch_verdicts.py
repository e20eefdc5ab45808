#!/usr/bin/env python3
"""check_watch_verdicts.py <target facts> <work folder>: the one line that ./course watch prints
for a failed case (walks/watch.py's first_difference()), from what the course's own case runner
(tests/harness/check_case.cmake) says, for each way a case fails: a line that differs, a line
missing or one too many, a line end that differs only in its carriage return, standard error, the
exit status, a case judged by its own script. Each "program" is a small shell script that writes
what the case needs."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "walks"))
import watch  # noqa: E402 (walks/watch.py, by its path)

HARNESS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness", "check_case.cmake")

# (name, the case's files, what the program writes: stdout, stderr, status, the line expected)
CASES = [
    ("a line differs", {"stdout": "{55,55}\n{55,55}\n"}, ("{55,55}\n{55,3}\n", "", 0),
     'line 2: expected "{55,55}", got "{55,3}"'),
    ("a line missing", {"stdout": "one\ntwo\n"}, ("one\n", "", 0),
     'line 2: expected "two", got nothing (the output ends before it)'),
    ("a line too many", {"stdout": "one\n"}, ("one\ntwo\n", "", 0),
     'line 2: expected nothing (the output ends before it), got "two"'),
    ("only the carriage return", {"stdout": "Result: 10\r\n"}, ("Result: 10\n", "", 0),
     'line 1: expected "Result: 10\\r\\n", got "Result: 10\\n"'),
    ("the last newline", {"stdout": "num: 20\n"}, ("num: 20", "", 0),
     'line 1: expected "num: 20\\n", got "num: 20"'),
    ("standard error", {"stdout": "ok\n"}, ("ok\n", "oops\n", 0),
     'standard error, line 1: expected nothing (the output ends before it), got "oops"'),
    ("the exit status", {"stdout": "ok\n"}, ("ok\n", "", 3), "exit status: expected 0, got 3"),
    ("its own script", {"stdout.cmake": 'if(NOT STDOUT MATCHES "^num value: 25\\n")\n'
                        '  list(APPEND CASE_FAILED "expected: num value: 25")\nendif()\n'},
     ("num value: 42\n", "", 0), "expected: num value: 25"),
]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_watch_verdicts.py <target facts> <work folder>")
    facts, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    wrong = []
    for i, (name, files, (stdout, stderr, status), wanted) in enumerate(CASES):
        case = os.path.join(work, f"case-{i}")
        os.makedirs(case)
        for file, text in files.items():
            with open(os.path.join(case, file), "w", encoding="utf-8", newline="") as out:
                out.write(text)
        program = os.path.join(work, f"program-{i}")
        with open(program, "w", encoding="utf-8") as out:
            out.write(f"#!/bin/sh\nprintf '%s' {sh(stdout)}\nprintf '%s' {sh(stderr)} >&2\nexit {status}\n")
        os.chmod(program, 0o755)
        ran = subprocess.run(["cmake", f"-DTARGET={facts}", f"-DPROGRAM={program}", f"-DCASE={case}",
                              f"-DLESSON={work}", f"-DWORK={case}-work", "-P", HARNESS],
                             capture_output=True, text=True, check=False)
        said = ran.stdout + ran.stderr
        if ran.returncode == 0:
            wrong.append(f"{name}: the case runner passed it:\n{said}")
            continue
        got = watch.first_difference(said)
        if got != wanted:
            wrong.append(f"{name}: the watch says\n    {got}\n  not\n    {wanted}\n  from:\n{said}")
    if wrong:
        sys.exit("\n".join(wrong))
    shutil.rmtree(work, ignore_errors=True)
    print(f"./course watch names the first difference of each of {len(CASES)} ways a case fails")


def sh(text):
    return "'" + text.replace("'", "'\\''") + "'"


if __name__ == "__main__":
    main()
