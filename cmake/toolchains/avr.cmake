# The course on an 8-bit ATmega328P (QEMU's "uno" board, an Arduino Uno), built with Debian's
# avr-g++ and avr-libc. int and pointers have 2 bytes here; flash is 32 KiB and RAM 2 KiB. The
# console is the board's one UART, which cmake/avr/run-on-uno connects to this machine's
# standard streams (the protocol is written down there).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR avr)

include("${CMAKE_CURRENT_LIST_DIR}/../Require.cmake")
course_require(avr
  COURSE_AVR_CXX avr-g++ gcc-avr
  COURSE_AVR_SIZE avr-size binutils-avr
  COURSE_QEMU_AVR qemu-system-avr qemu-system-misc
  COURSE_PYTHON python3 python3)
if(NOT EXISTS /usr/lib/avr/include/stdio.h)
  message(FATAL_ERROR "The avr build needs avr-libc, which is not installed: it comes with the "
    "Debian package avr-libc (sudo apt-get install avr-libc)")
endif()
set(CMAKE_CXX_COMPILER "${COURSE_AVR_CXX}")
set(CMAKE_SIZE "${COURSE_AVR_SIZE}")

# Debian's avr-g++ is GCC 5, whose C++17 is unfinished: the course builds at C++14 here.
set(COURSE_TARGET_CXX_STANDARD 14)
set(CMAKE_CXX_FLAGS_INIT "-mmcu=atmega328p -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti")
# Built for size, as flash is what a small part runs out of first; with debug info.
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -g")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mmcu=atmega328p -Wl,--gc-sections")

# CTest runs each test program on the board, through the runner.
set(CMAKE_CROSSCOMPILING_EMULATOR sh "${CMAKE_CURRENT_LIST_DIR}/../avr/run-on-uno" "${COURSE_QEMU_AVR}")
# What the course adds to every program on this board, and its footprint table.
set(COURSE_PLATFORM "${CMAKE_CURRENT_LIST_DIR}/../avr/board.cmake")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Its name in the course README's table of targets.
set(COURSE_TARGET_NAME "ATmega328P")
