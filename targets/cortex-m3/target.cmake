# The Cortex-M3 board's settings, one set() each (cmake/target-settings.cmake says what each one
# means).
set(COURSE_TARGET_NAME "Cortex-M3")
set(COURSE_DESCRIPTION "Cortex-M3 images for QEMU's mps2-an385 board, built for size")
# Built for size, as flash is what a small part runs out of first (toolchain.cmake's flags).
set(COURSE_BUILD_TYPE MinSizeRel)
set(COURSE_SIZE "${COURSE_TOOL_arm-none-eabi-size}")

# What every program needs on the bare board: the console (targets/shared/image/console.h) on
# semihosting, which the emulator routes to this machine's stdin, stdout and stderr, compiled with
# the C library's standard streams on it as one unit (targets/shared/cmake/board-console.cmake),
# and a short strerror(). (picolibc brings the vector table, the start-up code and the memory
# layout.)
set(COURSE_CONSOLE_SOURCES "${COURSE_SHARED_DIR}/image/semihosting_console.cpp")

# The emulated board, after the emulator's name; the IDE test holds VS Code's board task to it.
# "-kernel <program>" after it loads and runs a program; semihosting hands back main's status as
# the emulator's own.
set(COURSE_BOARD "${COURSE_TOOL_qemu-system-arm}" -M mps2-an385 -cpu cortex-m3 -nographic -monitor none
  -serial none -semihosting-config enable=on,target=native)
# CTest runs each test program on the board, through targets/shared/host/run-emulator, which
# stops it on Ctrl-C or a test's timeout and when whoever started it has gone (QEMU alone would
# not, while the program waits for input).
set(COURSE_RUNNER sh "${COURSE_SHARED_DIR}/host/run-emulator" ${COURSE_BOARD} -kernel)

# The debugger, and the board started halted for it, for the program named after it: gdb connects
# with "target remote | <these words> <program>". The stub listens on a socket of its own, which
# targets/shared/host/gdb-stub bridges to gdb's pipe (no network port, none taken from the next
# session), so that the board's own standard streams stay its console's.
set(COURSE_GDB "${COURSE_TOOL_gdb-multiarch}")
set(COURSE_GDB_BOARD sh "${COURSE_SHARED_DIR}/host/gdb-stub" ${COURSE_BOARD} -S
  -gdb unix:@SOCKET@,server=on,wait=off -kernel)
# The board halted, its gdb stub waiting on a port of this machine, as the VS Code task "board:
# start" starts it. Only this machine can reach the stub (127.0.0.1, the loopback address: the
# name localhost needs an /etc/hosts, which a minimal system may lack), and QEMU says "QEMU
# waiting for connection" once the port is its own, which is when VS Code may connect gdb; a port
# already taken ends QEMU at once, with one line that says so.
set(COURSE_GDB_PORT_BOARD ${COURSE_BOARD} -S -chardev socket,id=gdb,host=127.0.0.1,port=<port>,server=on,wait=on
  -gdb chardev:gdb -kernel)

# The board's memories, for the linker (picolibc's script lays the image out on them) and the
# memory walks' map: the 4 MiB SSRAM1 at 0 (where the core finds its vector table) serves as
# flash, the 4 MiB SSRAM2/3 at 0x20000000 as RAM.
set(COURSE_MEMORIES "flash 0x00000000 0x400000" "RAM 0x20000000 0x400000")

# Every image within 5 KiB of flash, and one of a lesson that formats no number within 2 KiB: the
# console, the output check and the C library's start-up are then all it carries beside the
# lesson. RAM is plenty on this board (4 MiB); the footprint table shows what each image takes of
# it all the same.
set(COURSE_FLASH_BYTES 5120)
set(COURSE_FLASH_BYTES_WITHOUT_PRINTF 2048)

# The board reads its input through the emulator's semihosting, whose read call cannot report an
# error: to the program, an unreadable input is the end of the input.
set(COURSE_READ_ERRORS_UNSEEN "semihosting reports an input that cannot be read as the end of the input, so the board cannot tell them apart")
# Nor does it say why the host did not take what the board wrote: every lost write is an
# input/output error to the program (semihosting_console.cpp).
set(COURSE_WRITE_ERRORS_UNSEEN "semihosting tells the board that the host took nothing, never why")

# The memory walks make standard output unbuffered when main starts: the console
# (targets/shared/image/semihosting_console.cpp) whose buffer is full after one byte writes each
# byte out as it comes. And they show how far the program has read its input: what the console
# had handed out before it last filled its input buffer, and what the program has taken of the
# buffer since, which starts a byte into inBuffer. (The console has no debug information: gdb is
# told each variable's type, a pointer to char: `output` holds the end of what is used, then
# where the buffer is full; `input` starts with the pointer to the next byte.)
set(COURSE_WALK_UNBUFFER "set var ((char **) &'(anonymous namespace)::output')[1] = (char *) &'(anonymous namespace)::outBuffer' + 1")
set(COURSE_WALK_INPUT_READ "(int) course_input_read + (int) (*(char **) &'(anonymous namespace)::input' - ((char *) &'(anonymous namespace)::inBuffer' + 1))")

# The bench counts op-calc's instructions on this board, every one that QEMU logs.
set(COURSE_BENCH ON)
# op-calc within 0.80 times the scanf loop's instructions here: both spend most of a session on
# what they share, the console and printf, and op-calc's own reading, built for size, costs about
# half what scanf's does.
set(COURSE_BENCH_RATIO 0.80)
# And within 1.25 times the board's floor (bench/board_floor.cpp: the same bytes, read and written
# through the console alone, printf's work done by hand): 1.23 measured. Most of what lies above
# the floor is the C library's printf (its engine, about 320 instructions a session, and a call
# for each byte it writes): the floor writes its digits by hand.
set(COURSE_BENCH_FLOOR_RATIO 1.25)
