#!/usr/bin/env python3
"""check_lost.py <work folder> <lose_program.py> -- <make_walk.py command for var-address...>:
a walk whose program gdb loses in the middle (a board's emulator, Wine or the bridge to them
crashing; on this PC the program killed from outside) ends there as what it is, never as main's
return: the trace follows walks/trace.schema.json, its last step says "connection lost" (on this
PC: the program died of SIGKILL) at the line of the step before, the trace's sentence names that
line and what gdb reached the program through, and walk.py unfinished says it with status 1, as
./course walk then ends. Each case ends one of them at once (lose_program.py, loaded into gdb
before the recorder), while a line runs or where gdb has just stopped the program:

  what the bridge started ends while a line runs  everything the bridge started is killed (the
                                                  board's emulator; Wine's gdbserver.exe and the
                                                  program)
  what the bridge started ends at a stop          the same, as gdb reads the program at a stop
  the bridge ends while a line runs               gdb's own child, the bridge, is killed
  the program is killed while a line runs         (this PC: gdb runs the program itself)"""
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# pylint: disable=wrong-import-position
import check_failures  # noqa: E402
import check_walk  # noqa: E402

# (what, "run" or "stop", the nth time, whom lose_program.py ends, on a target with a bridge)
CASES = [
    ("what the bridge started ends while a line runs", "run", 8, "emulator", True),
    ("what the bridge started ends at a stop", "stop", 6, "emulator", True),
    ("the bridge ends while a line runs", "run", 8, "bridge", True),
    ("the program is killed while a line runs", "run", 8, "program", False),
]


def check(what, command, environment, trace_path, board):
    """What is wrong with the walk that `command` recorded, as a list."""
    run = subprocess.run(command, capture_output=True, text=True, check=False, timeout=600,
                         env=environment)
    print(f"{what}: status {run.returncode}; {run.stdout.strip()} {run.stderr.strip()}")
    if run.returncode != 0 or not os.path.exists(trace_path):
        return [f"status {run.returncode} and {'a' if os.path.exists(trace_path) else 'no'} trace: "
                f"{run.stderr.strip()!r}"]
    lost = os.path.join(check_failures.option(command, "work"), "lost.txt")
    if not os.path.exists(lost):
        return ["the walk ran to its end before lose_program.py ended anything"]
    with open(trace_path, encoding="utf-8") as file:
        trace = json.load(file)
    problems = [f"the trace does not follow the schema: {d}" for d in check_walk.follows_schema(trace)[:1]]
    steps = trace["steps"]
    last, before = steps[-1], steps[-2]
    at = f"line {before['line']} of {before['file']} in {before['stack'][0]['function']}()"
    if board is None:
        # (walk.py's line names the line without its function, as for any signal.)
        wanted = ("signal", f"the program died of SIGKILL (Killed) at line {before['line']} of {before['file']}")
        said = f"{(trace['signal'] or {}).get('name')} {last['ended']}"
    else:
        wanted = ("connection lost", f"The connection to the program was lost at {at}: did {board} end?")
        said = f"{last['ended']}: {trace['cut']}"
    if last["ended"] != wanted[0] or last.get("exit status") is not None:
        problems.append(f"it ended as {said!r} with exit status {last.get('exit status')}, not {wanted[0]!r}")
    if board is not None and not (trace["cut"] or "").startswith(wanted[1]):
        problems.append(f"its sentence is {trace['cut']!r}, not {wanted[1]!r}...")
    if last.get("unfinished", {}).get("line") != before["line"]:
        problems.append(f"its last step's unfinished line is {last.get('unfinished')}, not {before['line']}")
    if any(r["function"] == "main" for r in last["returned"]):
        problems.append("it says main returned")
    unfinished = subprocess.run([sys.executable, "-B", os.path.join(HERE, "..", "..", "walks", "walk.py"),
                                 "unfinished", trace_path], capture_output=True, text=True, check=False)
    words = wanted[1][0].lower() + wanted[1][1:]
    if unfinished.returncode != 1 or words not in unfinished.stdout:
        problems.append(f"walk.py unfinished said {unfinished.stdout.strip()!r} with status "
                        f"{unfinished.returncode}, not {words!r} with status 1")
    if words not in run.stdout:
        problems.append(f"the walk's own line does not say {words!r}")
    return problems


def main():
    arguments = sys.argv[1:]
    if arguments[2:3] != ["--"]:
        sys.exit("usage: check_lost.py <work folder> <lose_program.py> -- <make_walk.py command...>")
    work, fixture, command = arguments[0], arguments[1], arguments[3:]
    shutil.rmtree(work, ignore_errors=True)
    board = check_failures.reached(command)
    connected = bool(check_failures.option(command, "connect"))
    recorder = next(i for i, word in enumerate(command) if word.endswith("record.py"))
    wrong = []
    for what, when, nth, whom, bridged in CASES:
        if bridged != connected:
            print(f"not here: {what} ({'gdb runs the program itself' if bridged else 'a bridge runs it'})")
            continue
        folder = os.path.join(work, whom + "-" + when)
        trace_path = os.path.join(folder, "var-address.json")
        case = check_failures.replaced(command, "trace", trace_path)
        case = check_failures.replaced(case, "work", os.path.join(folder, "output"))
        case = [*case[:recorder - 1], "-x", fixture, *case[recorder - 1:]]
        os.makedirs(os.path.join(folder, "output"), exist_ok=True)
        environment = dict(os.environ, COURSE_TEST_LOSE=f"{when} {nth} {whom}")
        problems = check(what, case, environment, trace_path, board)
        print(("ok:     " if not problems else "WRONG:  ") + what)
        wrong += [f"{what}: {problem}" for problem in problems]
    if wrong:
        sys.exit("check_lost.py: " + "; ".join(wrong))


if __name__ == "__main__":
    main()
