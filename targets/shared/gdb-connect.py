# course-connect <gdb command>: connects gdb to a board (its "target remote | ..." command), for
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
                        if line.startswith(("gdb-stub:", "qemu-"))]
                if told:
                    reason += f" ({told[0]})"
                os.write(2, f"gdb could not connect to the board: {reason}\n".encode())
                gdb.execute("quit 1")
            gdb.execute("set logging enabled off")


Connect()
