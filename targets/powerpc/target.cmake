# The PowerPC target's settings, one set() each (cmake/target-settings.cmake says what each one
# means).
set(COURSE_TARGET_NAME "PowerPC Linux")
set(COURSE_DESCRIPTION "Debug build as 32-bit PowerPC Linux programs, big-endian, run by qemu-ppc")

# CTest runs each test program under qemu-ppc, which passes on the program's exit status as its
# own, and the signals that end it (and the disposition of SIGPIPE it was given, as a program of
# this machine would have it). qemu-ppc alone would outlive whoever started it, waiting for
# input: setpriv (util-linux) has the kernel end it then.
set(COURSE_RUNNER "${COURSE_TOOL_setpriv}" --pdeathsig KILL "${COURSE_TOOL_qemu-ppc}")

# The program started halted for gdb, as gdb's "target remote |" takes it: qemu-ppc's gdb stub
# cannot use a pipe, so it listens on a socket of its own (no network port, none taken from the
# next session), and targets/shared/host/gdb-stub bridges it to gdb's pipe.
set(COURSE_GDB "${COURSE_TOOL_gdb-multiarch}")
set(COURSE_GDB_BOARD sh "${COURSE_SHARED_DIR}/host/gdb-stub" "${COURSE_TOOL_qemu-ppc}" -g @SOCKET@)
# (No board: an emulator of the processor alone, which the lines of gdb's name so.)
set(COURSE_GDB_BOARD_NAME "the emulator qemu-ppc")

# The memory walks make standard output unbuffered when main starts. These static programs carry
# no setvbuf() (no lesson calls it), so the walks set glibc's own flag for it in stdout's FILE,
# its first field, _flags: _IO_UNBUFFERED, 2, before the first write gives the stream its buffer.
set(COURSE_WALK_UNBUFFER "set var *(int *) &_IO_2_1_stdout_ |= 2")
