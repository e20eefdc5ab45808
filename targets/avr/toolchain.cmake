# The course on an 8-bit ATmega328P (QEMU's "uno" board, an Arduino Uno), built with Debian's
# avr-g++ and avr-libc. int and pointers have 2 bytes here; flash is 32 KiB and RAM 2 KiB. What
# else the course needs of the target (its console, runner, debugger, limits) is in target.cmake.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR avr)

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Require.cmake")
course_require_packages("${CMAKE_CURRENT_LIST_DIR}")
set(CMAKE_CXX_COMPILER "${COURSE_TOOL_avr-g++}")

set(CMAKE_CXX_FLAGS_INIT "-mmcu=atmega328p -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti")
# Built for size, as flash is what a small part runs out of first; with debug information as
# DWARF 4: avr-g++ 5 writes DWARF 2 by default, in which gdb reads a uint32_t (unsigned long) as
# its lowest byte alone (uart-bytes' word 0xAABBCCDD shows as 221).
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -g -gdwarf-4")
set(CMAKE_CXX_FLAGS_DEBUG_INIT "-g -gdwarf-4")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mmcu=atmega328p -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
