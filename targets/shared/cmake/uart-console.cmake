# The console of a board whose only line to the PC is its UART (the ATmega328P, the STM32F1):
# Target.cmake reads this file for a target that names its UART's driver (COURSE_UART_DRIVER),
# and course_uart_console(<program> <the board's UART driver>) adds it to each program.
#
# Two consoles on the same driver (uart.h), chosen by COURSE_PLAIN_CONSOLE:
#   OFF  the framed console (framed_console.cpp), which the course's runner speaks: the tests,
#        ./course run and the memory walks tell standard output from standard error and see the
#        exit status.
#   ON   the plain console (plain_console.cpp), for a real board at a serial terminal program
#        (screen, minicom, picocom, an IDE's serial monitor): the program's text and nothing else.
#        ./course flash builds so. Its programs run on the emulated board (COURSE_BOARD) with the
#        serial line straight on this terminal (Target.cmake says so).
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/board-console.cmake")

option(COURSE_PLAIN_CONSOLE
  "Plain text on the UART, for a serial terminal at a real board, instead of the runner's framed console" OFF)

# The UART of the console, on a board that has several for it (COURSE_UARTS): the first unless the
# build says another (-DCOURSE_UART=2). QEMU gives a board's UARTs its serial lines in their
# order, so those before the console's have nothing at their end (COURSE_UART_LINES_BEFORE).
set(COURSE_UART_LINES_BEFORE "")
if(COURSE_UARTS)
  list(GET COURSE_UARTS 0 _first)
  list(JOIN COURSE_UARTS " or " _choices)
  set(COURSE_UART ${_first} CACHE STRING "The UART of the console: ${_choices}")
  set_property(CACHE COURSE_UART PROPERTY STRINGS ${COURSE_UARTS})
  if(NOT COURSE_UART IN_LIST COURSE_UARTS)
    message(FATAL_ERROR "COURSE_UART is ${COURSE_UART}: the ${COURSE_TARGET} board's console is on UART ${_choices}")
  endif()
  set(_line 1)
  while(_line LESS COURSE_UART)
    list(APPEND COURSE_UART_LINES_BEFORE -serial null)
    math(EXPR _line "${_line} + 1")
  endwhile()
endif()

# The memory walks: the board started halted for gdb with its serial line on the emulator's
# standard streams, which targets/shared/host/gdb-stub connects to the walk's files, speaking the
# framed console's protocol where the build has it (COURSE_WALK_FRAMED). Both consoles on the UART
# hold nothing back (each byte goes on the line as it is written), so that the walk has nothing to
# unbuffer (gdb's echo of nothing stands for that); the input read is the count of the board's
# console (board-console.cmake). (COURSE_WALK_BOARD and COURSE_WALK_FRAMED are this file's, not a
# target's: walks/ reads them. The setting below is a default for such a board, which its
# target.cmake may still give.)
set(COURSE_WALK_BOARD sh "${CMAKE_CURRENT_LIST_DIR}/../host/gdb-stub" ${COURSE_BOARD}
  -monitor none ${COURSE_UART_LINES_BEFORE} -serial stdio -S -gdb unix:@SOCKET@,server=on,wait=off
  ${COURSE_BOARD_LOAD})
if(COURSE_PLAIN_CONSOLE)
  set(COURSE_WALK_FRAMED OFF)
else()
  set(COURSE_WALK_FRAMED ON)
endif()
if(NOT COURSE_WALK_UNBUFFER)
  set(COURSE_WALK_UNBUFFER "echo")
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
  if(DEFINED COURSE_UART)
    target_compile_definitions(${target} PRIVATE COURSE_UART=${COURSE_UART})
  endif()
endfunction()
