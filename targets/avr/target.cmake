# The ATmega328P board's settings, one set() each (cmake/target-settings.cmake says what each one
# means).
set(COURSE_TARGET_NAME "ATmega328P")
set(COURSE_DESCRIPTION "ATmega328P images for QEMU's uno board (an Arduino Uno), built for size")
# Built for size, as flash is what a small part runs out of first (toolchain.cmake's flags).
set(COURSE_BUILD_TYPE MinSizeRel)
# Debian's avr-g++ is GCC 5, whose C++17 is unfinished: the course builds at C++14 here.
set(COURSE_TARGET_CXX_STANDARD 14)
set(COURSE_SIZE "${COURSE_TOOL_avr-size}")
# The lessons include the C++ names of the C headers (<cstdio>), which avr-libc does not ship:
# targets/shared/include/ gives them, each the C header itself.
set(COURSE_INCLUDE_DIRECTORIES "${COURSE_SHARED_DIR}/include")

# The console is the board's one UART (targets/shared/cmake/uart-console.cmake, on the driver
# uart.cpp), which run-on-uno (beside this file) connects to this machine's standard streams (the
# protocol is written down in targets/shared/host/framed_runner.py). CTest runs each test program
# on the board through it.
set(COURSE_UART_DRIVER "${COURSE_TARGET_DIR}/uart.cpp")
set(COURSE_RUNNER sh "${COURSE_TARGET_DIR}/run-on-uno" "${COURSE_TOOL_qemu-system-avr}")
# The emulated board, before its serial line's setting, and the option that loads an image (into
# flash) after it: the test of the plain console puts the line on a pseudo-terminal.
set(COURSE_BOARD "${COURSE_TOOL_qemu-system-avr}" -M uno -nographic)
set(COURSE_BOARD_LOAD -bios)

# The debugger: avr-gdb, from Debian's gdb-avr (gdb-multiarch cannot serve: Debian builds it
# without the AVR architecture, and it reads the board's registers as an i386's). The board is
# started halted for it, for the program named after it, gdb connecting with "target remote |
# <these words> <program>". The UART goes nowhere: the two programs seen in the debugger print
# nothing. The stub listens on a socket of its own, which targets/shared/host/gdb-stub bridges to
# gdb's pipe: with the stub on the pipe itself (-gdb stdio, as on the STM32F1), QEMU would go on
# running after gdb has left (the program never ends: avr-libc's exit() loops for ever), and gdb
# would wait five seconds for it at every end.
set(COURSE_GDB "${COURSE_TOOL_avr-gdb}")
set(COURSE_GDB_BOARD sh "${COURSE_SHARED_DIR}/host/gdb-stub" ${COURSE_BOARD} -monitor none -serial null -S
  -gdb unix:@SOCKET@,server=on,wait=off -bios)

# The part's 32 KiB of flash and 2 KiB of RAM. RAM is what runs out first here: what data and bss
# leave of it is all the stack has.
set(COURSE_FLASH_BYTES 32768)
set(COURSE_RAM_BYTES 2048)
# An image of a lesson that formats no number: the console and the C library's start-up beside the
# lesson, within 1 KiB.
set(COURSE_FLASH_BYTES_WITHOUT_PRINTF 1024)

# A program into a real Uno's flash (cmake/Flash.cmake): flash-uno beside this file, with avrdude
# through the bootloader that every Uno has, as the Arduino IDE writes a sketch: Intel hex, which
# holds its own addresses, from address 0.
set(COURSE_FLASH sh "${COURSE_TARGET_DIR}/flash-uno" "${COURSE_TOOL_avr-objcopy}")
set(COURSE_FLASH_TOOL avrdude -c arduino -p atmega328p -P <port> -b 115200 -D -U flash:w:<image>:i)
set(COURSE_FLASH_FORMAT ihex)
set(COURSE_FLASH_START 0)
set(COURSE_FLASH_NO_BOARD "flash-uno: no Arduino Uno answers on @PORT@: plug the Uno into a USB port of this PC with its USB cable (it shows as /dev/ttyACM0), or give its port: ./course flash <program> avr <port>")
set(COURSE_FLASH_NO_PORT "flash-uno: no Arduino Uno answers: plug the Uno into a USB port of this PC with its USB cable (it shows as /dev/ttyACM0), or give its port: ./course flash <program> avr <port>")

# The bench counts op-calc's instructions here, but for the console's waits on the UART
# (uart-waits beside this file finds them in the image, and the console's end).
set(COURSE_BENCH ON)
set(COURSE_BENCH_UNCOUNTED sh "${COURSE_TARGET_DIR}/uart-waits" "${COURSE_TOOL_avr-objdump}" "${COURSE_TOOL_avr-nm}")
# op-calc within 0.80 times the scanf loop's instructions here: both spend most of a session on
# what they share, the console and printf, and op-calc's own reading, built for size, costs about
# half what scanf's does.
set(COURSE_BENCH_RATIO 0.80)
# And within 1.85 times the board's floor (bench/board_floor.cpp: the same bytes, read and written
# through the console alone, printf's work done by hand): 1.82 measured. The course aims at 1.45,
# which the lesson as it reads cannot reach here. Of the 1,204 instructions a session above the
# floor's 1,471, avr-libc's printf takes about 680: its engine (vfprintf, 335, and 78 more to save
# and restore its registers) turns the int into a long and that into digits (__ultoa_invert, 316:
# a 32-bit division by 10 for each digit, where the floor counts 16-bit powers of ten), and writes
# each byte through a call (__wrap_fputc, 18 instructions a byte, the count of the bytes that
# printf answers with among them). (avr-libc's smaller vfprintf, -lprintf_min, costs more: it
# looks each conversion's letter up in a string.) The lesson's reading, built for size, takes
# about 330 more than the floor's: a call of nextChar() and unreadChar() for each byte, and the
# bytes' way through the C library's stream (22 instructions a byte against the floor's 11). Its
# loop and checks (64-bit arithmetic for the range) take the rest.
set(COURSE_BENCH_FLOOR_RATIO 1.85)

# The memory walks' map: flash, and the data space as gdb shows it, 0x800000 above the numbers the
# program uses (the two spaces both start at 0): the working and I/O registers below RAM, then
# the 2 KiB of RAM, the stack at its top. (A name of a few letters: the map writes it beside the
# memory, in the room its margin has.)
set(COURSE_MEMORIES "flash 0x0 ${COURSE_FLASH_BYTES}" "registers 0x800000 0x100"
  "RAM 0x800100 ${COURSE_RAM_BYTES}")
# How far the program has read its input, for the memory walks: what the console counted before
# scanf last started (targets/shared/image/console_streams.cpp), and the count of bytes read that
# avr-libc keeps in the standard input's stream, an int 6 bytes into its FILE (after its buffer's
# pointer, the byte put back, the flags and the size). (The console has no debug information: gdb
# is told the types.)
set(COURSE_WALK_INPUT_READ "(int) course_input_read + *(int *) ((char *) &'(anonymous namespace)::in' + 6)")
set(COURSE_WALK_NOTES
  "The ATmega328P keeps its program in flash and its data in RAM, two address spaces that both \
start at 0: gdb shows a RAM address as 0x800000 plus the address the program uses, so that a \
pointer holding 0x8f5 (what printf's %p prints) shows as 0x8008f5 here."
  "Below RAM, the data space holds the 32 working registers (0 to 0x1f) and the I/O registers \
(up to 0xff): RAM starts at 0x100."
  "A pointer and an int take 2 bytes here.")
