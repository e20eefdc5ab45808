# The course on an STM32F1 (a Cortex-M3 microcontroller: the "Blue Pill" STM32F103C8, the
# Nucleo-F103RB), built with Debian's arm-none-eabi toolchain and picolibc, as the Cortex-M3
# target, but for the chip's own memory map and with the console on its USART1 (uart.cpp beside
# this file), as on a real board: no semihosting. The tests run each program on QEMU's
# stm32vldiscovery board (an STM32F100 of the same family, with the same USART), through
# run-on-stm32f1 beside this file, which speaks the framed console's protocol
# (targets/shared/host/framed_runner.py).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR cortex-m3)

set(COURSE_TARGET_DIR "${CMAKE_CURRENT_LIST_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Require.cmake")
course_require_packages(stm32f1 "${COURSE_TARGET_DIR}/packages")
set(CMAKE_CXX_COMPILER "${COURSE_TOOL_arm-none-eabi-g++}")
get_filename_component(_bin "${COURSE_TOOL_arm-none-eabi-objcopy}" DIRECTORY)
set(CMAKE_SIZE "${_bin}/arm-none-eabi-size")
set(COURSE_GDB "${COURSE_TOOL_gdb-multiarch}")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=cortex-m3 -mthumb --specs=picolibcpp.specs -DPICOLIBC_INTEGER_PRINTF_SCANF -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti")
# Built for size, with debug info and every function a call of its own, as on the Cortex-M3.
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Os -fno-inline -g")
# picolibc's start-up code that calls exit() after main (crt0-hosted: the console sends the end
# and the status), no system calls (the console drives the USART itself), and its linker script
# on the chip's memories: flash at 0x08000000 (which the chip also shows at 0, where the core
# finds its vector table) and SRAM at 0x20000000, the stack at its top. The sizes are those of
# the smallest part the course names: 64 KiB of flash (the STM32F103C8) and 8 KiB of RAM (QEMU's
# STM32F100RB), so one image runs on every board.
set(CMAKE_EXE_LINKER_FLAGS_INIT "--crt0=hosted -Wl,--gc-sections -Wl,--defsym=__flash=0x08000000 -Wl,--defsym=__flash_size=0x10000 -Wl,--defsym=__ram=0x20000000 -Wl,--defsym=__ram_size=0x2000")

# The emulated board, after the emulator's name (the IDE test holds VS Code's board task to it).
include("${CMAKE_CURRENT_LIST_DIR}/board-command.cmake")

# The board started halted for gdb, with its gdb stub on a pipe (no network port) and its serial
# line unconnected, for the program named after it: gdb connects with "target remote | <these
# words> <program>".
set(COURSE_GDB_BOARD sh "${CMAKE_CURRENT_LIST_DIR}/../shared/host/run-emulator" "${COURSE_TOOL_qemu-system-arm}"
  ${COURSE_BOARD_ARGUMENTS} -serial none -S -gdb stdio -kernel)

# The board with its serial line left to the caller (-serial ...), then "-kernel <image>": the
# test of the plain console puts the line on a pseudo-terminal.
set(COURSE_UART_BOARD "${COURSE_TOOL_qemu-system-arm}" -M stm32vldiscovery -nographic)
# QEMU gives the USARTs the serial lines in order: with the console on USART2 (target.cmake), the
# first line, USART1's, has nothing at its end.
set(_serial "")
if(COURSE_STM32F1_USART EQUAL 2)
  list(APPEND COURSE_UART_BOARD -serial null)
  set(_serial --usart=2)
endif()
set(COURSE_UART_BOARD_LOAD -kernel)
# CTest runs each test program on the board, through the runner.
set(CMAKE_CROSSCOMPILING_EMULATOR sh "${CMAKE_CURRENT_LIST_DIR}/run-on-stm32f1" ${_serial} "${COURSE_TOOL_qemu-system-arm}")

# A program links only with the board's console, which gives exit() its end (_exit, uart.cpp): CMake's
# check of the compiler builds a library instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# A program into a real board's flash (cmake/Flash.cmake): flash-stlink beside this file, with
# OpenOCD and an ST-Link.
set(COURSE_FLASH sh "${CMAKE_CURRENT_LIST_DIR}/flash-stlink" "${COURSE_TOOL_arm-none-eabi-objcopy}")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
