# How QEMU emulates the course's STM32F1 board, after the emulator's name and before the serial
# line's setting: the toolchain file reads it, and so does the IDE test, which holds the VS Code
# tasks that start the board to it. stm32vldiscovery is an STM32F100RB (Cortex-M3, 128 KiB of
# flash, 8 KiB of RAM); its USART1 is on the first serial line.
set(COURSE_BOARD_ARGUMENTS -M stm32vldiscovery -nographic -monitor none)
# The board halted, its gdb stub waiting on a port of this machine (<port> stands for it), as
# OpenOCD waits for gdb at a real board's ST-Link (port 3333): the VS Code task "board: start"
# and the debugger tests over a port start it so.
set(COURSE_BOARD_GDB_PORT_ARGUMENTS -serial none -S -chardev socket,id=gdb,host=localhost,port=<port>,server=on,wait=on
  -gdb chardev:gdb)
# A real board through an ST-Link: the configuration files that OpenOCD is given (interface, then
# target) by the VS Code launches that debug the board (the IDE test holds them to these);
# flash-stlink beside this file, a script a student may run alone, names the same two itself.
set(COURSE_OPENOCD_CONFIG interface/stlink.cfg target/stm32f1x.cfg)
