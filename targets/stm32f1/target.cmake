# The STM32F1 board's settings (cmake/Target.cmake says what each one means).
set(COURSE_TARGET_NAME "STM32F1")

# What every program needs on the board: the console on USART1, or 2 (below)
# (targets/shared/cmake/uart-console.cmake, on the driver uart.cpp), a short strerror(), and a .map
# file beside the program. (picolibc brings the vector table, the start-up code and the memory
# layout.)
include("${COURSE_SHARED_DIR}/cmake/uart-console.cmake")
# Which USART the console is on: 1 (PA9, PA10), or 2 (PA2, PA3), which a Nucleo board wires to
# its ST-Link's USB serial port. The toolchain file reads it too: QEMU puts USART2 on the second
# serial line.
set(COURSE_STM32F1_USART 1 CACHE STRING "The USART of the console: 1 (PA9, PA10), or 2 (PA2, PA3: a Nucleo's ST-Link serial port)")
set_property(CACHE COURSE_STM32F1_USART PROPERTY STRINGS 1 2)
if(NOT COURSE_STM32F1_USART MATCHES "^[12]$")
  message(FATAL_ERROR "COURSE_STM32F1_USART is ${COURSE_STM32F1_USART}: the console is on USART 1 or 2")
endif()
function(course_platform_program target)
  course_uart_console(${target} "${COURSE_TARGET_DIR}/uart.cpp")
  target_compile_definitions(${target} PRIVATE COURSE_STM32F1_USART=${COURSE_STM32F1_USART})
endfunction()

# The smallest board's memories: the STM32F103C8's 64 KiB of flash, and the 8 KiB of RAM of the
# emulated STM32F100RB (the STM32F103s have 20 KiB). Of the RAM, picolibc keeps 2 KiB for the stack.
set(COURSE_FLASH_BYTES 65536)
set(COURSE_RAM_BYTES 8192)
# An image of a lesson that formats no number: the console, the USART's driver and the C library's
# start-up beside the lesson, within 1 KiB.
set(COURSE_FLASH_BYTES_WITHOUT_PRINTF 1024)

# The memory walks' map: the chip's flash and RAM, as the linker lays the image out on them.
set(COURSE_MEMORIES "flash 0x08000000 ${COURSE_FLASH_BYTES}" "RAM 0x20000000 ${COURSE_RAM_BYTES}")
set(COURSE_WALK_NOTES
  "The STM32F1's flash starts at 0x08000000 (the chip also shows it at 0, where the core reads \
its vector table) and its RAM at 0x20000000: 8 KiB on the emulated STM32F100RB, the stack at its \
top, growing down.")
