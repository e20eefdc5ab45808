# The course on a Cortex-M3 (QEMU's mps2-an385 board), built with Debian's arm-none-eabi
# toolchain. There is no operating system: picolibc is the C library, with its integer-only
# printf and scanf (the course prints no floating point), and the console is semihosting, which
# the emulator routes to this machine's stdin, stdout and stderr (see
# targets/shared/image/semihosting_console.cpp). What else the course needs of the target (its
# console, emulator, debugger, limits) is in target.cmake.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR cortex-m3)

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Require.cmake")
course_require_packages("${CMAKE_CURRENT_LIST_DIR}")
set(CMAKE_CXX_COMPILER "${COURSE_TOOL_arm-none-eabi-g++}")
set(_arch -mcpu=cortex-m3 -mthumb)
list(JOIN _arch " " _arch_flags)
set(CMAKE_CXX_FLAGS_INIT "${_arch_flags} --specs=picolibcpp.specs -DPICOLIBC_INTEGER_PRINTF_SCANF -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti")
# Built for size, as flash is what a small part runs out of first, with debug info. The compiler
# may put a small function into its caller here: a debugger steps through the unoptimised twin of
# each program (debug-<program>, built -O0), where every function is a call of its own.
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -g")
# picolibc's semihosting system calls, and its start-up code that sets up the C runtime and
# calls main (crt0-hosted: exit() hands main's status to the emulator). Its linker script lays
# the image out on the board's memories, which target.cmake gives (COURSE_MEMORIES), the stack
# at the top of RAM.
set(CMAKE_EXE_LINKER_FLAGS_INIT "--oslib=semihost --crt0=hosted -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
