# The Cortex-M3 board's settings (cmake/Target.cmake says what each one means).
set(COURSE_TARGET_NAME "Cortex-M3")

# What every program needs on the bare board: the three streams of the console (semihosting), a
# short strerror(), and a .map file beside the program. (picolibc brings the vector table, the
# start-up code and the memory layout.)
include("${COURSE_SHARED_DIR}/cmake/board-console.cmake")
function(course_platform_program target)
  course_board_console_unit(unit semihosting-console "${COURSE_SHARED_DIR}/image/semihosting_console.cpp")
  course_board_console(${target} "${unit}")
endfunction()

# The board's memories, as toolchain.cmake hands them to the linker (__flash, __ram and their
# sizes): the 4 MiB SSRAM1 at 0 serves as flash, the 4 MiB SSRAM2/3 at 0x20000000 as RAM.
set(COURSE_MEMORIES "flash 0x00000000 0x400000" "RAM 0x20000000 0x400000")

# Every image within 6 KiB of flash, and one of a lesson that formats no number within 2,400
# bytes: the console, the output check and the C library's start-up are then all it carries
# beside the lesson. RAM is plenty on this board (4 MiB); the footprint table shows what each
# image takes of it all the same.
set(COURSE_FLASH_BYTES 6144)
set(COURSE_FLASH_BYTES_WITHOUT_PRINTF 2400)

# The board reads its input through the emulator's semihosting, whose read call cannot report an
# error: to the program, an unreadable input is the end of the input.
set(COURSE_READ_ERRORS_UNSEEN "semihosting reports an input that cannot be read as the end of the input, so the board cannot tell them apart")

# The memory walks make standard output unbuffered when main starts: the console
# (targets/shared/image/semihosting_console.cpp) that holds one byte at most writes each byte out
# as it comes. (The console has no debug information: gdb is told the variable's type, a 32-bit
# size_t.)
set(COURSE_WALK_UNBUFFER "set var *(unsigned int *) &'(anonymous namespace)::outLimit' = 1")
