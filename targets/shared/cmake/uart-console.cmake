# The console of a board whose only line to the PC is its UART (the ATmega328P, the STM32F1), for
# its target.cmake: course_uart_console(<program> <the board's UART driver>) adds it to a program.
#
# Two consoles on the same driver (uart.h), chosen by COURSE_PLAIN_CONSOLE:
#   OFF  the framed console (framed_console.cpp), which the course's runner speaks: the tests and
#        ./course run tell standard output from standard error and see the exit status.
#   ON   the plain console (plain_console.cpp), for a real board at a serial terminal program
#        (screen, minicom, picocom, an IDE's serial monitor): the program's text and nothing else.
#        ./course flash builds so.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/board-console.cmake")

option(COURSE_PLAIN_CONSOLE
  "Plain text on the UART, for a serial terminal at a real board, instead of the runner's framed console" OFF)
# A build with the plain console has no framing for the runner: its programs run on the emulated
# board (COURSE_UART_BOARD, from the toolchain) with the serial line straight on this terminal
# (Ctrl-C ends QEMU there).
if(COURSE_PLAIN_CONSOLE)
  set(CMAKE_CROSSCOMPILING_EMULATOR sh "${CMAKE_CURRENT_LIST_DIR}/../host/run-emulator" ${COURSE_UART_BOARD}
    -monitor none -serial stdio ${COURSE_UART_BOARD_LOAD})
endif()

# A write to the UART cannot fail, so the course's output check has nothing to find here; whether
# the output reaches the host's file or pipe is the runner's to check, and it says so the same way.
set(COURSE_CHECKS_OUTPUT OFF)

# The console is a property of the program (COURSE_PLAIN_CONSOLE, from the option), so that a test
# may build one program with the other console.
function(course_uart_console target driver)
  set_property(TARGET ${target} PROPERTY COURSE_PLAIN_CONSOLE ${COURSE_PLAIN_CONSOLE})
  set(plain "$<BOOL:$<TARGET_PROPERTY:${target},COURSE_PLAIN_CONSOLE>>")
  course_board_console_unit(framed framed-console "${driver}" "${COURSE_SHARED_DIR}/image/framed_console.cpp")
  course_board_console_unit(plain_unit plain-console "${driver}" "${COURSE_SHARED_DIR}/image/plain_console.cpp")
  course_board_console(${target} "$<IF:${plain},${plain_unit},${framed}>")
endfunction()
