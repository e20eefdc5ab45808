#!/usr/bin/env python3
"""make_walk.py <settings...> -- <gdb> <gdb's arguments...>: records one lesson's memory walk:
runs gdb on the program with record.py (the walk's recorder, which gdb's arguments load), the
settings handed to it in its environment, and checks that it wrote the trace.

  --program=<name> --lesson=<folder> --trace=<trace.json> --work=<folder for its output>
  --target-name=<name> [--connect=<gdb command>] [--framed] [--unbuffer=<gdb command>]
  [--input-read=<gdb expression>] [--memories=<name> <address> <size>|...]
  [--notes=<sentence>|...] [--choice=<folder>/<program>.choice]

--choice names a file that holds the name of the input that ./course walk --input gave the
program instead of its lesson's own (empty: the lesson's own); that input itself lies beside it,
in <program>.given. (Both are files of the build folder, so that the build sees them change.)

What fails ends in one line, "walk: <program> on <target>: <what went wrong>: <what to do>", and
status 1: the recorder's own line where it wrote one, else what gdb said."""
import argparse
import os
import signal
import subprocess
import sys

# gdb and an emulator on a loaded machine: a walk that takes longer than this has hung. (A line
# that the program does not finish ends the walk long before: record.py's Watch.)
TIMEOUT = 600
# How long gdb has to end its walk and the program once the walk is stopped from outside.
GRACE = 10
# The signals that stop a walk from outside (Ctrl+C, a closed terminal, kill): gdb is stopped
# with them, and it stops the program (on a board, the emulator with it).
STOPPING = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


class Stopped(Exception):
    """One of STOPPING came: raised so that gdb is stopped before this script ends."""


def stopped(number, _frame):
    raise Stopped(number)


def arguments():
    parser = argparse.ArgumentParser(prog="make_walk.py", add_help=False)
    for name in ("program", "lesson", "trace", "work", "target-name"):
        parser.add_argument(f"--{name}", required=True)
    for name in ("connect", "unbuffer", "input-read", "memories", "notes", "choice"):
        parser.add_argument(f"--{name}", default="")
    parser.add_argument("--framed", action="store_true")
    if "--" not in sys.argv:
        sys.exit("usage: make_walk.py <settings...> -- <gdb> <gdb's arguments...>")
    split = sys.argv.index("--")
    try:
        options = parser.parse_args(sys.argv[1:split])
    except SystemExit:
        sys.exit(1)
    return options, sys.argv[split + 1:]


def chosen_input(options):
    """The input the walk gives the program instead of the lesson's own and its name, or ("", "")."""
    if not options.choice:
        return "", ""
    try:
        with open(options.choice, encoding="utf-8") as file:
            name = file.read().strip()
    except FileNotFoundError:
        return "", ""
    return (os.path.splitext(options.choice)[0] + ".given", name) if name else ("", "")


def main():
    options, gdb = arguments()
    name = f"{options.program} on {options.target_name}"

    def fail(reason):
        print(f"walk: {name}: {reason}", file=sys.stderr)
        sys.exit(1)

    for number in STOPPING:
        signal.signal(number, stopped)
    try:
        record(options, gdb, fail)
    except OSError as error:
        fail(f"cannot write {error.filename}: {error.strerror} (is the build folder writable?)")
    except Stopped as signalled:
        number = signalled.args[0]
        print(f"walk: {name}: stopped by {signal.Signals(number).name} before the walk was "
              "recorded: walk it again", file=sys.stderr)
        sys.exit(128 + number)


def run_gdb(gdb, environment):
    """gdb's run, as subprocess.run gives it; stopped (and the program with it) where this script
    is stopped or gdb runs too long."""
    # gdb runs in a session of its own, with the program (and on a board the emulator) in its
    # process group: a signal that stops the walk reaches this script alone, which stops gdb
    # once. (gdb given two signals, ninja's Ctrl+C to the group and then this script's, or told
    # to end by SIGTERM while the recorder runs, may abort and leave a core file.)
    with subprocess.Popen(gdb, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, start_new_session=True) as process:
        try:
            stdout, stderr = process.communicate(timeout=TIMEOUT)
        except BaseException:
            # The recorder ends its walk at its next step on SIGUSR1 (record.py's STOP_SIGNAL),
            # and gdb ends the program. Where gdb has not ended within GRACE seconds, its whole
            # process group is killed.
            signal.pthread_sigmask(signal.SIG_BLOCK, STOPPING)
            process.send_signal(signal.SIGUSR1)
            try:
                process.communicate(timeout=GRACE)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            raise
    return subprocess.CompletedProcess(gdb, process.returncode, stdout, stderr)


def record(options, gdb, fail):
    """Runs gdb with the recorder and checks that it wrote the trace; `fail` ends with one line."""
    name = f"{options.program} on {options.target_name}"
    given, given_name = chosen_input(options)
    if given and not os.path.isfile(given):
        fail(f"the input {given} is gone: give the input again (./course walk {options.program} "
             "--input <file>)")
    os.makedirs(os.path.dirname(os.path.abspath(options.trace)), exist_ok=True)
    os.makedirs(options.work, exist_ok=True)
    try:
        os.remove(options.trace)
    except FileNotFoundError:
        pass
    environment = dict(os.environ)
    environment.update({
        "COURSE_WALK_PROGRAM": options.program, "COURSE_WALK_LESSON": options.lesson,
        "COURSE_WALK_TRACE": options.trace, "COURSE_WALK_WORK": options.work,
        "COURSE_WALK_TARGET": options.target_name, "COURSE_WALK_CONNECT": options.connect,
        "COURSE_WALK_FRAMED": "1" if options.framed else "", "COURSE_WALK_UNBUFFER": options.unbuffer,
        "COURSE_WALK_INPUT_READ": options.input_read, "COURSE_WALK_MEMORIES": options.memories,
        "COURSE_WALK_NOTES": options.notes, "COURSE_WALK_INPUT": given,
        "COURSE_WALK_INPUT_NAME": given_name})
    try:
        run = run_gdb(gdb, environment)
    except FileNotFoundError:
        fail(f"there is no {gdb[0]}: install the target's debugger (./course install walks)")
    except subprocess.TimeoutExpired:
        fail(f"gdb did not finish within {TIMEOUT} s: on a machine this loaded, walk it again later")
    said = (run.stderr + run.stdout).decode(errors="replace").splitlines()
    told = [line[len("course-walk: "):] for line in said if line.startswith("course-walk: ")]
    if not os.path.exists(options.trace):
        if told:
            fail(told[-1])
        connection = [line for line in said if line.startswith("gdb could not connect")]
        if connection:
            fail(f"{connection[-1]}: see that the emulator runs the program "
                 f"(the target's tests, or ./course run {options.program} <target>)")
        reasons = [line.strip() for line in said if "rror" in line]
        fail(f"gdb recorded no walk ({reasons[-1] if reasons else f'gdb ended with status {run.returncode}'}): "
             "build the program again and walk it again")
    for line in told:
        print(f"walk: {name}: {line}")  # the walk was cut: where, and why


if __name__ == "__main__":
    main()
