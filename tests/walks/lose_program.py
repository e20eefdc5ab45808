# The fixture of check_lost.py, loaded into gdb with -x before the walk's recorder: at the nth
# time that gdb lets the program run (COURSE_TEST_LOSE="run <n> <whom>") or stops it ("stop <n>
# <whom>"), it ends, at once and without a word (SIGKILL), as a crash of theirs would:
#   program   the program itself (where gdb runs it on this machine)
#   bridge    gdb's child, the bridge that gdb's "target remote | ..." talks through (gdb-stub,
#             Windows' gdb-server)
#   emulator  everything the bridge started (the board's emulator; wine-run, gdbserver.exe and
#             the program), the bridge itself left
import os
import signal

import gdb  # pylint: disable=import-error

WHEN, AT, WHOM = os.environ["COURSE_TEST_LOSE"].split()
seen = [0]


def children(pid):
    found = []
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/children", encoding="ascii") as file:
            found += [int(child) for child in file.read().split()]
    return found


def descendants(pid):
    found = []
    for child in children(pid):
        found += [child, *descendants(child)]
    return found


def lose(_event):
    seen[0] += 1
    if seen[0] != int(AT):
        return
    if WHOM == "program":
        victims = [gdb.selected_inferior().pid]
    else:
        bridges = children(os.getpid())
        victims = bridges if WHOM == "bridge" else [p for b in bridges for p in descendants(b)]
    for pid in victims:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass  # gone already
    # (Said where check_lost.py finds it: the walk's own output folder.)
    with open(os.path.join(os.environ["COURSE_WALK_WORK"], "lost.txt"), "w", encoding="utf-8") as file:
        file.write(f"{WHOM} {victims} at {WHEN} {AT}\n")


(gdb.events.cont if WHEN == "run" else gdb.events.stop).connect(lose)
