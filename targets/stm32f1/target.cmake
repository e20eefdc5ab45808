# The STM32F1 board's settings, one set() each (cmake/target-settings.cmake says what each one
# means).
set(COURSE_TARGET_NAME "STM32F1")
set(COURSE_DESCRIPTION "STM32F1 (Cortex-M3) images for QEMU's stm32vldiscovery board, built for size")
# Built for size, as on the Cortex-M3 (toolchain.cmake's flags).
set(COURSE_BUILD_TYPE MinSizeRel)
set(COURSE_SIZE "${COURSE_TOOL_arm-none-eabi-size}")

# What every program needs on the board: the console on a USART (targets/shared/cmake/uart-console.cmake,
# on the driver uart.cpp). (picolibc brings the vector table, the start-up code and the memory
# layout.) The console is on USART1 (PA9, PA10), or with -DCOURSE_UART=2 on USART2 (PA2, PA3),
# which a Nucleo board wires to its ST-Link's USB serial port.
set(COURSE_UART_DRIVER "${COURSE_TARGET_DIR}/uart.cpp")
set(COURSE_UARTS 1 2)
# CTest runs each test program on QEMU's stm32vldiscovery board (an STM32F100 of the same family,
# with the same USART), through run-on-stm32f1 beside this file, which speaks the framed
# console's protocol (targets/shared/host/framed_runner.py) on the console's USART.
set(COURSE_RUNNER sh "${COURSE_TARGET_DIR}/run-on-stm32f1" --uart=@UART@ "${COURSE_TOOL_qemu-system-arm}")
# The emulated board, after the emulator's name and before the serial lines' settings, and the
# option that loads an image after it. stm32vldiscovery is an STM32F100RB (Cortex-M3, 128 KiB of
# flash, 8 KiB of RAM); its USART1 is on the first serial line.
set(COURSE_BOARD "${COURSE_TOOL_qemu-system-arm}" -M stm32vldiscovery -nographic)
set(COURSE_BOARD_LOAD -kernel)

# The debugger, and the board started halted for it, with its gdb stub on a pipe (no network
# port) and its serial line unconnected, for the program named after it: gdb connects with
# "target remote | <these words> <program>".
set(COURSE_GDB "${COURSE_TOOL_gdb-multiarch}")
set(COURSE_GDB_BOARD sh "${COURSE_SHARED_DIR}/host/run-emulator" ${COURSE_BOARD} -monitor none -serial none -S
  -gdb stdio -kernel)
# The board halted, its gdb stub waiting on a port of this machine, as OpenOCD waits for gdb at a
# real board's ST-Link (port 3333): the debugger tests over a port start it so, and the IDE test's
# stand-in for OpenOCD.
set(COURSE_GDB_PORT_BOARD ${COURSE_BOARD} -monitor none -serial none -S
  -chardev socket,id=gdb,host=127.0.0.1,port=<port>,server=on,wait=on -gdb chardev:gdb -kernel)
# A real board through an ST-Link: the configuration files that OpenOCD is given (interface, then
# target) by the VS Code launches that debug the board; flash-stlink beside this file, a script a
# student may run alone, names the same two itself.
set(COURSE_OPENOCD_CONFIG interface/stlink.cfg target/stm32f1x.cfg)

# The smallest board's memories: the STM32F103C8's 64 KiB of flash, and the 8 KiB of RAM of the
# emulated STM32F100RB (the STM32F103s have 20 KiB). Of the RAM, picolibc keeps 2 KiB for the stack.
set(COURSE_FLASH_BYTES 65536)
set(COURSE_RAM_BYTES 8192)
# An image of a lesson that formats no number: the console, the USART's driver and the C library's
# start-up beside the lesson, within 1 KiB.
set(COURSE_FLASH_BYTES_WITHOUT_PRINTF 1024)

# A program into a real board's flash (cmake/Flash.cmake): flash-stlink beside this file, with
# OpenOCD and an ST-Link: the raw image to the start of flash, read back, then a reset.
set(COURSE_FLASH sh "${COURSE_TARGET_DIR}/flash-stlink" "${COURSE_TOOL_arm-none-eabi-objcopy}")
set(COURSE_FLASH_TOOL openocd -f interface/stlink.cfg -f target/stm32f1x.cfg -c "program {<image>} verify reset exit 0x08000000")
set(COURSE_FLASH_FORMAT binary)
set(COURSE_FLASH_START 0x08000000)
set(COURSE_FLASH_NO_BOARD "flash-stlink: no STM32F1 board answers: plug the ST-Link into a USB port of this PC and wire it to the board (SWDIO, SWCLK, GND, 3.3V; a Nucleo has its own), then try again")

# The chip's memories, for the linker (picolibc's script lays the image out on them) and the
# memory walks' map: flash at 0x08000000 (which the chip also shows at 0, where the core finds
# its vector table) and SRAM at 0x20000000, of the smallest part the course names, so that one
# image runs on every board.
set(COURSE_MEMORIES "flash 0x08000000 ${COURSE_FLASH_BYTES}" "RAM 0x20000000 ${COURSE_RAM_BYTES}")
set(COURSE_WALK_NOTES
  "The STM32F1's flash starts at 0x08000000 (the chip also shows it at 0, where the core reads \
its vector table) and its RAM at 0x20000000: 8 KiB on the emulated STM32F100RB, the stack at its \
top, growing down.")
