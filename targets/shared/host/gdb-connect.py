# course-connect <gdb command>: connects gdb to a board (its "target remote | ..." command; or an
# emulator, or Wine's gdbserver.exe, by the name $course_board gives it), for
# the debugger sessions and the memory walks. Loaded with gdb -x before the session's own commands.
#
# A board on a loaded machine may take seconds to answer; gdb's own limit for an answer is two.
# And a connection that failed must end the session there, in one line that says why: gdb would
# otherwise go on to the session's "run", and start the board's program on this machine instead
# ("cannot execute binary file"), hiding the real reason.
import os
import tempfile

import gdb  # pylint: disable=import-error

# On a slow start, wait this long for each answer of the board's stub.
gdb.execute("set remotetimeout 60")
# A board runs no operating system, and gdb is told so. Debian's gdb-multiarch takes an image that
# names none for a GNU/Linux program, whose code on ARM never lies below 0x8000: on the Cortex-M3,
# whose code starts at 0, it would then find no caller for a function without debug information
# (the board's console, built without it: targets/shared/cmake/board-console.cmake), and a step
# over fputs() would run the program to its end.
gdb.execute("set osabi none")


class Connect(gdb.Command):
    def __init__(self):
        super().__init__("course-connect", gdb.COMMAND_RUNNING)

    def invoke(self, argument, from_tty):
        # A session connected to a board never falls back to this machine.
        gdb.execute("set auto-connect-native-target off")
        # What gdb says while it connects (where the board stops, in start-up code whose source
        # is not here) is no news: it goes to a file of its own, read only if the connection
        # fails, for what the emulator or its bridge said of why.
        with tempfile.NamedTemporaryFile(prefix="course-gdb-", suffix=".log") as log:
            for setting in (f"file {log.name}", "redirect on", "enabled on"):
                gdb.execute(f"set logging {setting}")
            try:
                gdb.execute(argument)
            except gdb.error as error:
                gdb.execute("set logging enabled off")
                reason = str(error).strip().splitlines()[0] if str(error).strip() else "no reason given"
                told = [line.strip() for line in open(log.name, encoding="utf-8", errors="replace")
                        if line.startswith(("gdb-stub:", "gdb-server:", "qemu-"))]
                if told:
                    reason += f" ({told[0]})"
                os.write(2, f"gdb could not connect to {reached()}: {reason}\n".encode())
                gdb.execute("quit 1")
            gdb.execute("set logging enabled off")
        halted_at_end()


def reached():
    """What gdb connects to, by the name the target gives it ($course_board, which the course's
    options for gdb set from COURSE_GDB_BOARD_NAME): "the board" unless it names another."""
    name = gdb.convenience_variable("course_board")
    return name.string() if name is not None else "the board"


def halted_at_end():
    """On a board whose program's end only stops the core (in course_board_halted, as on a real
    board: the STM32F1's), neither the emulator nor a probe ever tells gdb that the program has
    ended, and a "continue" there would wait for ever. A breakpoint there stops it, silently,
    with $_exitcode set to the program's status, as gdb sets it when a program ends on the PC."""
    if gdb.lookup_global_symbol("course_board_halted") is not None:
        BoardHalted("*course_board_halted", internal=True)


class BoardHalted(gdb.Breakpoint):
    def __init__(self, *arguments, **options):
        super().__init__(*arguments, **options)
        self.silent = True

    def stop(self):
        # At the function's first instruction, its argument is still where the caller put it.
        gdb.set_convenience_variable("_exitcode", int(gdb.parse_and_eval("$r0")))
        return True

Connect()
