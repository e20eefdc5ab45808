# The course on an STM32F1 (a Cortex-M3 microcontroller: the "Blue Pill" STM32F103C8, the
# Nucleo-F103RB), built with Debian's arm-none-eabi toolchain and picolibc, as the Cortex-M3
# target, but for the chip's own memory map and with the console on its USART1 (uart.cpp beside
# this file), as on a real board: no semihosting. What else the course needs of the target (its
# console, emulator, debugger, limits, flash) is in target.cmake.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR cortex-m3)

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Require.cmake")
course_require_packages("${CMAKE_CURRENT_LIST_DIR}")
set(CMAKE_CXX_COMPILER "${COURSE_TOOL_arm-none-eabi-g++}")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=cortex-m3 -mthumb --specs=picolibcpp.specs -DPICOLIBC_INTEGER_PRINTF_SCANF -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti")
# Built for size, with debug info, as on the Cortex-M3 (a debugger steps through the -O0 twin).
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -g")
# picolibc's start-up code that calls exit() after main (crt0-hosted: the console sends the end
# and the status), no system calls (the console drives the USART itself), and its linker script
# on the chip's memories, which target.cmake gives (COURSE_MEMORIES), the stack at the top of RAM.
set(CMAKE_EXE_LINKER_FLAGS_INIT "--crt0=hosted -Wl,--gc-sections")

# A program links only with the board's console, which gives exit() its end (_exit, uart.cpp): CMake's
# check of the compiler builds a library instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
