# The course on an 8-bit ATmega328P (QEMU's "uno" board, an Arduino Uno), built with Debian's
# avr-g++ and avr-libc. int and pointers have 2 bytes here; flash is 32 KiB and RAM 2 KiB. The
# console is the board's one UART, which run-on-uno (beside this file) connects to this
# machine's standard streams (the protocol is written down in targets/shared/host/framed_runner.py).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR avr)

set(COURSE_TARGET_DIR "${CMAKE_CURRENT_LIST_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Require.cmake")
course_require_packages(avr "${COURSE_TARGET_DIR}/packages")
set(CMAKE_CXX_COMPILER "${COURSE_TOOL_avr-g++}")
set(CMAKE_SIZE "${COURSE_TOOL_avr-size}")

# Debian's avr-g++ is GCC 5, whose C++17 is unfinished: the course builds at C++14 here.
set(COURSE_TARGET_CXX_STANDARD 14)
set(CMAKE_CXX_FLAGS_INIT "-mmcu=atmega328p -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti")
# Built for size, as flash is what a small part runs out of first; with debug information as
# DWARF 4: avr-g++ 5 writes DWARF 2 by default, in which gdb reads a uint32_t (unsigned long) as
# its lowest byte alone (uart-bytes' word 0xAABBCCDD shows as 221).
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -g -gdwarf-4")
set(CMAKE_CXX_FLAGS_DEBUG_INIT "-g -gdwarf-4")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mmcu=atmega328p -Wl,--gc-sections")

# CTest runs each test program on the board, through the runner.
set(CMAKE_CROSSCOMPILING_EMULATOR sh "${CMAKE_CURRENT_LIST_DIR}/run-on-uno" "${COURSE_TOOL_qemu-system-avr}")

# The debugger: avr-gdb, from Debian's gdb-avr (gdb-multiarch cannot serve: Debian builds it
# without the AVR architecture, and it reads the board's registers as an i386's). The board is
# started halted for it, for the program named after it, gdb connecting with "target remote |
# <these words> <program>". The UART goes nowhere: the two programs seen in the debugger print
# nothing. The stub listens on a socket of its own, which targets/shared/host/gdb-stub bridges to gdb's
# pipe: with the stub on the pipe itself (-gdb stdio, as on the Cortex-M3), QEMU would go on
# running after gdb has left (the program never ends: avr-libc's exit() loops for ever), and gdb
# would wait five seconds for it at every end.
set(COURSE_GDB "${COURSE_TOOL_avr-gdb}")
set(COURSE_GDB_BOARD sh "${CMAKE_CURRENT_LIST_DIR}/../shared/host/gdb-stub" "${COURSE_TOOL_qemu-system-avr}"
  -M uno -nographic -monitor none -serial null -S -gdb unix:@SOCKET@,server=on,wait=off -bios)

# The board with its serial line left to the caller (-serial ...), then "-bios <image>": the
# test of the plain console puts the line on a pseudo-terminal.
set(COURSE_UART_BOARD "${COURSE_TOOL_qemu-system-avr}" -M uno -nographic)
set(COURSE_UART_BOARD_LOAD -bios)

# A program into a real Uno's flash (cmake/Flash.cmake): flash-uno beside this file, with avrdude.
get_filename_component(_bin "${COURSE_TOOL_avr-size}" DIRECTORY)
set(COURSE_FLASH sh "${CMAKE_CURRENT_LIST_DIR}/flash-uno" "${_bin}/avr-objcopy")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
