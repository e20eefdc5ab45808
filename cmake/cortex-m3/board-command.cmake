# How QEMU emulates the course's Cortex-M3 board, after the emulator's name: the toolchain file
# reads it, and so does the IDE test, which holds the VS Code tasks that start the board to it.
set(COURSE_BOARD_ARGUMENTS -M mps2-an385 -cpu cortex-m3 -nographic -monitor none -serial none
  -semihosting-config enable=on,target=native)
