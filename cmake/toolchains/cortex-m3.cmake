# The course on a Cortex-M3 (QEMU's mps2-an385 board), built with Debian's arm-none-eabi
# toolchain. There is no operating system: picolibc is the C library, with its integer-only
# printf and scanf (the course prints no floating point), and the console is semihosting, which
# the emulator routes to this machine's stdin, stdout and stderr (see cortex-m3/console.cpp).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR cortex-m3)

include("${CMAKE_CURRENT_LIST_DIR}/../Require.cmake")
course_require(cortex-m3
  COURSE_ARM_CXX arm-none-eabi-g++ gcc-arm-none-eabi
  COURSE_ARM_SIZE arm-none-eabi-size binutils-arm-none-eabi
  COURSE_QEMU_ARM qemu-system-arm qemu-system-arm
  COURSE_GDB gdb-multiarch gdb-multiarch)
set(CMAKE_CXX_COMPILER "${COURSE_ARM_CXX}")
set(CMAKE_SIZE "${COURSE_ARM_SIZE}")

# picolibc and its C++ library are packages of their own; without them the compiler's own test
# would fail with nothing but a linker error.
set(_arch -mcpu=cortex-m3 -mthumb)
execute_process(COMMAND "${COURSE_ARM_CXX}" -print-file-name=picolibcpp.specs
  OUTPUT_VARIABLE _specs OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${COURSE_ARM_CXX}" ${_arch} -print-multi-directory
  OUTPUT_VARIABLE _multilib OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${_specs}")
  message(FATAL_ERROR "The cortex-m3 build needs picolibc, which is not installed: it comes with the "
    "Debian package picolibc-arm-none-eabi (sudo apt-get install picolibc-arm-none-eabi "
    "libstdc++-arm-none-eabi-picolibc)")
endif()
file(READ "${_specs}" _specs_text)
string(REGEX MATCH ":([^:;%{}]+)/lib/%M" _ "${_specs_text}")
if(NOT EXISTS "${CMAKE_MATCH_1}/lib/${_multilib}/libstdc++.a")
  message(FATAL_ERROR "The cortex-m3 build needs picolibc's C++ library, which is not installed: it "
    "comes with the Debian package libstdc++-arm-none-eabi-picolibc (sudo apt-get install "
    "libstdc++-arm-none-eabi-picolibc)")
endif()

list(JOIN _arch " " _arch_flags)
set(CMAKE_CXX_FLAGS_INIT "${_arch_flags} --specs=picolibcpp.specs -DPICOLIBC_INTEGER_PRINTF_SCANF -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti")
# Built for size, as flash is what a small part runs out of first; with debug info, so that gdb
# still knows every line and variable, and with every function kept as a call of its own
# (-fno-inline), to stop at and step into: at -Os that costs these programs no flash.
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -fno-inline -g")
# picolibc's semihosting system calls, and its start-up code that sets up the C runtime and
# calls main (crt0-hosted: exit() hands main's status to the emulator). Its linker script lays
# the image out on the board's memories: the 4 MiB SSRAM1 at 0 (where the core finds its vector
# table) serves as flash, the 4 MiB SSRAM2/3 at 0x20000000 as RAM, the stack at its top.
set(CMAKE_EXE_LINKER_FLAGS_INIT "--oslib=semihost --crt0=hosted -Wl,--gc-sections -Wl,--defsym=__flash=0x00000000 -Wl,--defsym=__flash_size=0x400000 -Wl,--defsym=__ram=0x20000000 -Wl,--defsym=__ram_size=0x400000")

# The emulated board. "-kernel <program>" after it loads and runs a program; semihosting hands
# back main's status as the emulator's own. It runs through support/run-emulator, which stops
# it on Ctrl-C or a test's timeout and when whoever started it has gone (QEMU alone would not,
# while the program waits for input).
include("${CMAKE_CURRENT_LIST_DIR}/../cortex-m3/board-command.cmake")
set(COURSE_BOARD sh "${CMAKE_CURRENT_LIST_DIR}/../support/run-emulator" "${COURSE_QEMU_ARM}" ${COURSE_BOARD_ARGUMENTS})
# CTest runs each test program on the board.
set(CMAKE_CROSSCOMPILING_EMULATOR ${COURSE_BOARD} -kernel)
# The board started halted for gdb, with its gdb stub on a pipe (no network port), for the program
# named after it: gdb connects with "target remote | <these words> <program>".
set(COURSE_GDB_BOARD ${COURSE_BOARD} -S -gdb stdio -kernel)
# What the course adds to every program on this board, and its footprint table.
set(COURSE_PLATFORM "${CMAKE_CURRENT_LIST_DIR}/../cortex-m3/board.cmake")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Its name in the course README's table of targets.
set(COURSE_TARGET_NAME "Cortex-M3")
