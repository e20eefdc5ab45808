#!/usr/bin/env python3
"""check_session.py <session> <work folder> [--generic] -- <make_walk.py command...>: op-calc's walk
on a session of its own, as ./course walk op-calc --input <file> records it, held to what the
walk of a student's input must show.

<session> is one of the lesson's own test cases (its expected/<case>/ folder: its stdin, and
what the program writes, stdout+stderr or stdout and stderr apart), or "long", a session longer
than a walk may be. The walk is recorded with the session given as ./course walk gives it (the
build folder's <program>.choice and <program>.given), then:

  - the trace follows walks/trace.schema.json, and holds the whole session as its input;
  - the input read only grows, and by the end the program has read it all;
  - each time the menu is shown, the program has just read a whole line of numbers: the input
    read so far ends with it, and its numbers are those main's num1 and num2 hold then (an
    optimised build may have no stop at that line, or hold them nowhere gdb can see);
  - the output is the program's own on that session: its stdout and stderr as its test expects
    them, in the order they came;
  - a session too long is cut: the walk holds as many steps as a walk may, the trace's "cut" and
    the line make_walk.py prints say where, and the program's end is not claimed."""
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "walks"))
import check_walk  # noqa: E402  pylint: disable=wrong-import-position
import walk  # noqa: E402  pylint: disable=wrong-import-position

PROGRAM = "op-calc"
MENU = "fputs(menu, stdout);"
# A session of this many entries is longer than any walk may be.
LONG_ENTRIES = 400


def interleaves(output, out, err):
    """Whether `output` is the program's standard output and error, each as expected, the lines
    of the error among the output's bytes in some order of coming."""
    i = j = k = 0
    while k < len(output):
        end = err.find("\n", j)
        line = err[j:end + 1] if end >= 0 else err[j:]
        if line and output.startswith(line, k):
            j += len(line)
            k += len(line)
        elif i < len(out) and output[k] == out[i]:
            i += 1
            k += 1
        else:
            return False
    return i == len(out) and j == len(err)


def just_read(w, text, index):
    """Whether the input read by step `index` ends with the line whose numbers main holds in num1
    and num2 (where gdb can see them)."""
    read = text[:w.steps[index]["input read"]]
    if not read.endswith("\n"):
        return False
    numbers = [int(n) for n in re.findall(r"[-+]?\d+", read.rstrip("\r\n").split("\n")[-1])]
    try:
        held = [w.number(index, name, function="main") for name in ("num1", "num2")]
    except (walk.NotFound, ValueError):
        return True  # optimised away: the line's end is all there is to check
    return numbers == held


def expected_output(case):
    """What the program writes on the case's input: stdout+stderr as one, or (stdout, stderr)."""
    def read(name):
        path = os.path.join(case, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as file:
            return file.read().decode("latin-1")
    both = read("stdout+stderr")
    if both is not None:
        return both, None
    return read("stdout") or "", read("stderr") or ""


def main():
    arguments = sys.argv[1:]
    if "--" not in arguments or len(arguments[:arguments.index("--")]) not in (2, 3):
        sys.exit("usage: check_session.py <session> <work folder> [--generic] -- <make_walk.py command...>")
    split = arguments.index("--")
    session, work = arguments[0], arguments[1]
    generic = "--generic" in arguments[2:split]
    command = arguments[split + 1:]
    os.makedirs(os.path.join(work, "input"), exist_ok=True)
    given = os.path.join(work, "input", f"{PROGRAM}.given")
    if session == "long":
        text = "7,3\n0\n" * LONG_ENTRIES
        name = "a long session"
    else:
        with open(os.path.join(session, "stdin"), "rb") as file:
            text = file.read().decode("latin-1")
        name = f"{os.path.basename(session)}/stdin"
    with open(given, "wb") as file:
        file.write(text.encode("latin-1"))
    with open(os.path.join(work, "input", f"{PROGRAM}.choice"), "w", encoding="utf-8") as file:
        file.write(name + "\n")
    # The walk as the build records it, with the session chosen.
    command.insert(command.index("--"), f"--choice={os.path.join(work, 'input', PROGRAM + '.choice')}")
    trace_path = next(word.split("=", 1)[1] for word in command if word.startswith("--trace="))
    run = subprocess.run(command, capture_output=True, text=True, check=False)
    sys.stderr.write(run.stderr)
    if run.returncode != 0:
        sys.exit(f"check_session.py: no walk of {PROGRAM} on {name}")
    with open(trace_path, encoding="utf-8") as file:
        trace = json.load(file)
    w = walk.Walk(trace)
    steps = trace["steps"]
    reads = [step["input read"] for step in steps]
    checks = [
        ("the trace follows walks/trace.schema.json", lambda: not check_walk.follows_schema(trace)),
        ("the trace holds the whole session as its input, under the name it was given",
         lambda: trace["input text"] == text and trace["input"] == name),
        ("the input read only grows, never past the session's end",
         lambda: check_walk.input_read_grows(w)),
    ]
    if session == "long":
        limit = len(steps) - 1
        checks += [
            ("the walk is cut where a walk ends, the program's end not claimed",
             lambda: steps[-1]["ended"] == "cut" and steps[-1]["exit status"] is None
             and limit == walk.DEFAULT_MAX_STEPS),
            ("the trace says where it was cut, and make_walk.py prints the same",
             lambda: trace["cut"] and f"after {limit} steps" in trace["cut"]
             and f"line {steps[-2]['line']} " in trace["cut"] and trace["cut"] in run.stdout),
            ("only part of the session was walked, and the trace says how much",
             lambda: 0 < reads[-1] < len(text) and f"{reads[-1]} of the input's {len(text)} bytes"
             in trace["cut"]),
        ]
    else:
        out, err = expected_output(session)
        menus = w.all_at(MENU)
        checks += [
            ("the walk ends where main returns, with the whole session read",
             lambda: steps[-1]["ended"] == "main returned" and trace["cut"] is None
             and reads[-1] == len(text)),
            ("each time the menu is shown, the line of numbers in num1 and num2 has just been read",
             lambda: (menus or generic) and all(just_read(w, text, i) for i in menus)),
            ("the output is the program's own on the session, stdout and stderr as they came",
             lambda: trace["output"] == out if err is None else interleaves(trace["output"], out, err)),
        ]
    broken = []
    for promise, check in checks:
        try:
            kept = bool(check())
        except (KeyError, IndexError, ValueError, TypeError, walk.NotFound) as error:
            kept = False
            promise += f" ({type(error).__name__}: {error})"
        print(("kept:   " if kept else "BROKEN: ") + promise)
        if not kept:
            broken.append(promise)
    if broken:
        sys.exit(f"check_session.py: {PROGRAM}'s walk on {name} on {trace['target']['name']}: "
                 f"{len(broken)} broken")
    print(f"{PROGRAM} walked on {name} on {trace['target']['name']}: {len(steps)} steps")


if __name__ == "__main__":
    main()
