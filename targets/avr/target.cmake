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

# The memory walks' map: flash, and the data space as gdb shows it, 0x800000 above the numbers the
# program uses (the two spaces both start at 0): the working and I/O registers below RAM, then
# the 2 KiB of RAM, the stack at its top. (A name of a few letters: the map writes it beside the
# memory, in the room its margin has.)
set(COURSE_MEMORIES "flash 0x0 ${COURSE_FLASH_BYTES}" "registers 0x800000 0x100"
  "RAM 0x800100 ${COURSE_RAM_BYTES}")
set(COURSE_WALK_NOTES
  "The ATmega328P keeps its program in flash and its data in RAM, two address spaces that both \
start at 0: gdb shows a RAM address as 0x800000 plus the address the program uses, so that a \
pointer holding 0x8f5 (what printf's %p prints) shows as 0x8008f5 here."
  "Below RAM, the data space holds the 32 working registers (0 to 0x1f) and the I/O registers \
(up to 0xff): RAM starts at 0x100."
  "A pointer and an int take 2 bytes here.")
