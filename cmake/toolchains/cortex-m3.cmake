# The course on a Cortex-M3 (QEMU's mps2-an385 board), built with Debian's arm-none-eabi
# toolchain. There is no operating system: newlib-nano is the C library, and its console is
# semihosting (rdimon), which the emulator routes to this machine's stdin, stdout and stderr.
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
set(CMAKE_CXX_FLAGS_INIT
  "-mcpu=cortex-m3 -mthumb --specs=nano.specs -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti")
# Built for size, as flash is what a small part runs out of first; with debug info, so that
# gdb still knows every line and variable.
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -g")
set(CMAKE_EXE_LINKER_FLAGS_INIT "--specs=rdimon.specs -Wl,--gc-sections")

# The emulated board. "-kernel <program>" after it loads and runs a program; semihosting hands
# back main's status as the emulator's own.
set(COURSE_BOARD
  "${COURSE_QEMU_ARM}" -M mps2-an385 -cpu cortex-m3 -nographic -monitor none -serial none
  -semihosting-config enable=on,target=native)
# CTest runs each test program on the board.
set(CMAKE_CROSSCOMPILING_EMULATOR ${COURSE_BOARD} -kernel)
# gdb's command that starts the board halted, with its gdb stub on a pipe (no network port), for
# the program named after it: "<COURSE_GDB_CONNECT> '<program>'".
list(JOIN COURSE_BOARD " " _board)
set(COURSE_GDB_CONNECT "target remote | ${_board} -S -gdb stdio -kernel")
# What the course adds to every program on this board, and its footprint table.
set(COURSE_PLATFORM "${CMAKE_CURRENT_LIST_DIR}/../cortex-m3/board.cmake")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
