#!/usr/bin/env python3
"""check_failures.py <work folder> -- <make_walk.py command for var-address...>:
every way the recording of a walk can fail ends in one line, "walk: <program> on <target>: <what
went wrong>: <what to do>", status 1, and no Python traceback, and leaves no trace. Each case
changes one thing of the build's own command (a small lesson folder of its own beside the real
one, where the description is the fault):

  no debugger            the target's gdb is not installed
  a global not there     the description names a global that the lesson does not define
  the input gone         ./course walk's chosen input has gone from the build folder
  a fault of the walk's  a description that the recorder trips over (STEP_OVER no list): said
                         as a fault of the recorder or the description, where it lies
  not the lesson's       a lesson folder that does not hold the program's sources
  a folder in the way    the program's output cannot be written (a file where its folder goes)
  no board               (a board's build) the board's emulator does not start; (Windows) there
                         is no gdbserver.exe to start the program under Wine
  no Wine                (Windows) Wine is not installed
  a broken prefix        (Windows) the build folder's Wine prefix is not there, or half made"""
import os
import shlex
import shutil
import subprocess
import re
import sys

CASES = {
    "no debugger": "there is no ",
    "a global not there": "names a global that the lesson does not define: nothing",
    "the input gone": "is gone: give the input again",
    "a fault of the walk's": "the recorder failed at record_steps.py:",
    "not the lesson's": "is not in",
    "a folder in the way": "cannot write",
    # (To what the target names, in the debugger's options: its board, emulator or gdbserver.exe.)
    "no board": "gdb could not connect to {board}: ",
    "no Wine": "Wine is not installed",
    "a broken prefix": "there is no Wine prefix at",
}


def option(command, name):
    return next(word.split("=", 1)[1] for word in command if word.startswith(f"--{name}="))


def reached(command):
    """What gdb reaches the program through, as the target names it: the value that the
    debugger's options give $course_board (None where gdb runs the program itself)."""
    for word in command:
        found = re.fullmatch(r'set \$course_board = "(.*)"', word)
        if found:
            return found.group(1)
    return None


def replaced(command, name, value):
    return [f"--{name}={value}" if word.startswith(f"--{name}=") else word for word in command]


def lesson_with(work, lesson, description):
    """A lesson folder of its own: the real one's files, its description this text."""
    folder = os.path.join(work, "lesson")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(lesson, folder, ignore=shutil.ignore_patterns("expected", "*.md", "*.png"))
    with open(os.path.join(folder, "memory-walk.py"), "w", encoding="utf-8") as file:
        file.write(description)
    return folder


def command_for(case, command, work):
    """The build's command, with the one fault of the case, or None where the case does not
    apply to this target."""
    os.makedirs(work, exist_ok=True)
    command = replaced(command, "trace", os.path.join(work, "var-address.json"))
    command = replaced(command, "work", os.path.join(work, "output"))
    lesson = option(command, "lesson")
    split = command.index("--")
    if case == "no debugger":
        return command[:split + 1] + [os.path.join(work, "no-such-gdb")] + command[split + 2:]
    if case == "a global not there":
        return replaced(command, "lesson", lesson_with(work, lesson, 'GLOBALS = ["nothing"]\n'))
    if case == "the input gone":
        choice = os.path.join(work, "input", "var-address.choice")
        os.makedirs(os.path.dirname(choice), exist_ok=True)
        with open(choice, "w", encoding="utf-8") as file:
            file.write("session.txt\n")
        return command[:split] + [f"--choice={choice}"] + command[split:]
    if case == "a fault of the walk's":
        return replaced(command, "lesson", lesson_with(work, lesson, "STEP_OVER = 5\n"))
    if case == "not the lesson's":
        return replaced(command, "lesson", lesson_with(work, lesson, ""))
    if case == "a folder in the way":
        with open(os.path.join(work, "blocked"), "w", encoding="utf-8") as file:
            file.write("a file where the walk's output folder goes\n")
        return replaced(command, "work", os.path.join(work, "blocked"))
    connect = option(command, "connect")
    # Windows' programs start under Wine's gdbserver.exe (targets/windows/gdb-server), given the
    # build folder's Wine prefix and gdbserver.exe's file.
    head, _, words = connect.partition("| exec ")
    words = shlex.split(words)
    wine = next((i for i, word in enumerate(words) if word.endswith("/gdb-server")), None)

    def wine_with(place, value):
        """The connection with the word `place` after gdb-server (1, the prefix; 2, gdbserver.exe)
        given instead."""
        changed = list(words)
        changed[wine + place] = value
        return replaced(command, "connect", head + "| exec " + shlex.join(changed))

    if case == "no board":
        if not connect:
            return None
        if wine is not None:
            return wine_with(2, "/no/such/gdbserver.exe")
        # The board's own command, its emulator one that does not exist.
        emulator = next(word for word in connect.split() if "qemu-" in word)
        return replaced(command, "connect", connect.replace(emulator, "'/no/such/qemu-system'"))
    if wine is None:
        return None
    if case == "no Wine":
        # A PATH with the shell and what the course's scripts use before they start Wine, and no
        # Wine.
        tools = os.path.join(work, "no-wine")
        os.makedirs(tools, exist_ok=True)
        for tool in ("sh", "dirname"):
            if not os.path.lexists(os.path.join(tools, tool)):
                os.symlink(shutil.which(tool), os.path.join(tools, tool))
        split = command.index("--")
        return [*command[:split + 1], shutil.which("env"), f"PATH={tools}", *command[split + 1:]]
    if case == "a broken prefix":
        # A prefix that Wine began and did not finish: a folder with no registry.
        prefix = os.path.join(work, "wineprefix")
        os.makedirs(os.path.join(prefix, "drive_c"), exist_ok=True)
        return wine_with(1, prefix)
    raise ValueError(case)


def main():
    arguments = sys.argv[1:]
    if arguments[1:2] != ["--"]:
        sys.exit("usage: check_failures.py <work folder> -- <make_walk.py command...>")
    work = arguments[0]
    command = arguments[2:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    wrong = []
    for case, said in CASES.items():
        failing = command_for(case, command, os.path.join(work, case.replace(" ", "-").replace("'", "")))
        if failing is None:
            print(f"not here: {case} (this target has no board, or it is no Windows)")
            continue
        os.makedirs(os.path.dirname(option(failing, "trace")), exist_ok=True)
        said = said.format(board=reached(failing))
        run = subprocess.run(failing, capture_output=True, text=True, check=False, timeout=600)
        lines = run.stderr.splitlines()
        problems = []
        if run.returncode != 1:
            problems.append(f"status {run.returncode}, not 1")
        if len(lines) != 1 or not lines[0].startswith("walk: var-address on ") or said not in lines[0]:
            problems.append(f"it said {run.stderr!r}, not one line with {said!r}")
        if "Traceback" in run.stderr + run.stdout:
            problems.append("a Python traceback")
        if os.path.exists(option(failing, "trace")):
            problems.append("it left a trace")
        print(("ok:     " if not problems else "WRONG:  ") + f"{case}: {lines[0] if lines else ''}")
        wrong += [f"{case}: {problem}" for problem in problems]
    if wrong:
        sys.exit("check_failures.py: " + "; ".join(wrong))


if __name__ == "__main__":
    main()
