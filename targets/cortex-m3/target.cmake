# The Cortex-M3 board's settings (cmake/Target.cmake says what each one means).
set(COURSE_TARGET_NAME "Cortex-M3")

# What every program needs on the bare board: the three streams of the console (semihosting), a
# short strerror(), and a .map file beside the program. (picolibc brings the vector table, the
# start-up code and the memory layout.)
function(course_platform_program target)
  target_sources(${target} PRIVATE "${COURSE_SHARED_DIR}/image/semihosting_console.cpp"
    "${COURSE_SHARED_DIR}/image/short_strerror.cpp")
  target_link_options(${target} PRIVATE "-Wl,-Map=$<TARGET_FILE:${target}>.map")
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

# The memory walks make standard output unbuffered when main starts: the console's stream
# (targets/shared/image/semihosting_console.cpp) with a buffer of one byte writes each character out
# as it comes.
set(COURSE_WALK_UNBUFFER "set var '(anonymous namespace)::out'.size = 1")

# How much of its input a program has read, for the memory walks: what the console's stdin has
# taken from the host (picolibc's buffered stream counts it, in pos), less what its buffer still
# holds unread (len - off).
set(COURSE_WALK_INPUT_READ "'(anonymous namespace)::in'.pos \
- ('(anonymous namespace)::in'.len - '(anonymous namespace)::in'.off)")
