# The ATmega328P board's settings (cmake/Target.cmake says what each one means).
set(COURSE_TARGET_NAME "ATmega328P")

# What every program needs on the board: the console on the UART (targets/shared/cmake/uart-console.cmake,
# on the driver uart.cpp), a short strerror(), and a .map file beside the program. The lessons
# include the C++ names of the C headers (<cstdio>), which avr-libc does not ship: include/ gives
# them, each the C header itself.
include_directories(BEFORE SYSTEM "${COURSE_TARGET_DIR}/include")
include("${COURSE_SHARED_DIR}/cmake/uart-console.cmake")
function(course_platform_program target)
  course_uart_console(${target} "${COURSE_TARGET_DIR}/uart.cpp")
endfunction()

# The part's 32 KiB of flash and 2 KiB of RAM. RAM is what runs out first here: what data and bss
# leave of it is all the stack has.
set(COURSE_FLASH_BYTES 32768)
set(COURSE_RAM_BYTES 2048)
# An image of a lesson that formats no number: the console and the C library's start-up beside the
# lesson, within 1 KiB.
set(COURSE_FLASH_BYTES_WITHOUT_PRINTF 1024)

# Its console frames what it writes for the runner, and must be ready before it reads: the memory
# walks, which read a program's output as it is and give it its input from a file, cannot stand
# in for the runner yet.
set(COURSE_NO_WALKS "the board's console speaks the runner's framing protocol, which the walks' recorder does not")
