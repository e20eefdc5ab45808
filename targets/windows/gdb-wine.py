# What gdb needs for a Windows program under Wine, before it connects to gdbserver.exe (gdb-server
# beside this file): loaded with "source" by every debugger session and memory walk of this target
# (COURSE_GDB_SETUP in target.cmake).
import os

import gdb  # pylint: disable=import-error

# gdbserver names the DLLs that Windows has loaded into the program by their Windows paths
# (C:\windows\system32\msvcrt.dll). gdb reads them as such, and takes them from this machine:
# Wine's own copies, whose exported names (printf, setvbuf) gdb then knows, in a fraction of a
# second, where gdbserver would hand them over piece by piece, for seconds.
WINE_DLLS = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
for setting in ("target-file-system-kind dos-based", "sysroot", f"solib-search-path {WINE_DLLS}"):
    gdb.execute(f"set {setting}")

# MinGW-w64's stdio.h defines printf() and its kin as functions of its own (which call the C
# runtime's), compiled into the program with its debug information: gdb would step into them,
# where a Linux program's printf() has none and is stepped over. They are stepped over here too.
for headers in ("/usr/share/mingw-w64/include/*", "/usr/lib/gcc/x86_64-w64-mingw32/*"):
    gdb.execute(f"skip -gfile {headers}", to_string=True)


class InputRead(gdb.Function):
    """$course_input_read(): how many bytes of its standard input the program has taken, for the
    memory walks (COURSE_WALK_INPUT_READ). The program reads its input file through the same open
    file that gdb-server.py, gdb's child, holds open beside it: that file's position is how much
    of it the C library (msvcrt) has read, less what stdin's buffer still holds unread. (gdb
    calls no function of the C library with arguments here: this gdb lays arguments out as Linux
    does, not in the registers that Windows expects them in.)"""

    def __init__(self):
        super().__init__("course_input_read")

    def invoke(self):  # pylint: disable=arguments-differ
        given = os.environ.get("COURSE_GDB_STUB_INPUT")
        if not given:
            raise gdb.GdbError("the walk gave the program no input file (COURSE_GDB_STUB_INPUT)")
        position = input_position(os.path.realpath(given))
        # msvcrt's FILE: char *_ptr; int _cnt; char *_base; int _flag; ... (stdin is the first).
        unread = int(gdb.parse_and_eval("((int *) __iob_func())[2]"))
        return max(position - max(unread, 0), 0)


def input_position(path):
    """The position of the open file on `path` that a child of gdb holds (gdb-server.py)."""
    me = os.getpid()
    for task in os.listdir(f"/proc/{me}/task"):
        with open(f"/proc/{me}/task/{task}/children", encoding="ascii") as file:
            children = file.read().split()
        for child in children:
            try:
                descriptors = os.listdir(f"/proc/{child}/fd")
            except OSError:
                continue
            for descriptor in descriptors:
                try:
                    if os.readlink(f"/proc/{child}/fd/{descriptor}") != path:
                        continue
                    with open(f"/proc/{child}/fdinfo/{descriptor}", encoding="ascii") as info:
                        for line in info:
                            if line.startswith("pos:"):
                                return int(line.split()[1])
                except OSError:
                    continue
    raise gdb.GdbError(f"no process of this walk holds the input {path} open (is gdb connected "
                       "through targets/windows/gdb-server?)")


InputRead()
