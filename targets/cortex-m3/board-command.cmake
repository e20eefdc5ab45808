# How QEMU emulates the course's Cortex-M3 board, after the emulator's name: the toolchain file
# reads it, and so does the IDE test, which holds the VS Code tasks that start the board to it.
set(COURSE_BOARD_ARGUMENTS -M mps2-an385 -cpu cortex-m3 -nographic -monitor none -serial none
  -semihosting-config enable=on,target=native)
# The board halted, its gdb stub waiting on a port of this machine, as the VS Code task "board:
# start" starts it (<port> stands for the port). Only this machine can reach the stub (localhost),
# and QEMU says "QEMU waiting for connection" once the port is its own, which is when VS Code may
# connect gdb; a port already taken ends QEMU at once, with one line that says so.
set(COURSE_BOARD_GDB_PORT_ARGUMENTS -S -chardev socket,id=gdb,host=localhost,port=<port>,server=on,wait=on
  -gdb chardev:gdb)
