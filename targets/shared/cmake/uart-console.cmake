# The console of a board whose only line to the PC is its UART (the ATmega328P, the STM32F1), for
# its target.cmake: course_uart_console(<program> <the board's UART driver>) adds it to a program.
#
# Two consoles on the same driver (uart.h), chosen by COURSE_PLAIN_CONSOLE:
#   OFF  the framed console (framed_console.cpp), which the course's runner speaks: the tests,
#        ./course run and the memory walks tell standard output from standard error and see the
#        exit status.
#   ON   the plain console (plain_console.cpp), for a real board at a serial terminal program
#        (screen, minicom, picocom, an IDE's serial monitor): the program's text and nothing else.
#        ./course flash builds so.
include_guard(GLOBAL)

option(COURSE_PLAIN_CONSOLE
  "Plain text on the UART, for a serial terminal at a real board, instead of the runner's framed console" OFF)
# A build with the plain console has no framing for the runner: its programs run on the emulated
# board (COURSE_UART_BOARD, from the toolchain) with the serial line straight on this terminal
# (Ctrl-C ends QEMU there).
if(COURSE_PLAIN_CONSOLE)
  set(CMAKE_CROSSCOMPILING_EMULATOR sh "${CMAKE_CURRENT_LIST_DIR}/../host/run-emulator" ${COURSE_UART_BOARD}
    -monitor none -serial stdio ${COURSE_UART_BOARD_LOAD})
endif()

# The memory walks: the board started halted for gdb with its serial line on the emulator's
# standard streams, which targets/shared/host/gdb-stub connects to the walk's files, speaking the
# framed console's protocol where the build has it (COURSE_WALK_FRAMED). The console's streams are
# unbuffered already (console_streams.cpp), so that the walk has nothing to do for it (gdb's echo
# of nothing stands for that), and the console counts the input it hands the program.
set(COURSE_WALK_BOARD sh "${CMAKE_CURRENT_LIST_DIR}/../host/gdb-stub" ${COURSE_UART_BOARD}
  -monitor none -serial stdio -S -gdb unix:@SOCKET@,server=on,wait=off ${COURSE_UART_BOARD_LOAD})
if(COURSE_PLAIN_CONSOLE)
  set(COURSE_WALK_FRAMED OFF)
else()
  set(COURSE_WALK_FRAMED ON)
endif()
set(COURSE_WALK_UNBUFFER "echo")
set(COURSE_WALK_INPUT_READ "course_input_read")

# A write to the UART cannot fail, so the course's output check has nothing to find here; whether
# the output reaches the host's file or pipe is the runner's to check, and it says so the same way.
set(COURSE_CHECKS_OUTPUT OFF)

# The console is a property of the program (COURSE_PLAIN_CONSOLE, from the option), so that a test
# may build one program with the other console.
function(course_uart_console target driver)
  set_property(TARGET ${target} PROPERTY COURSE_PLAIN_CONSOLE ${COURSE_PLAIN_CONSOLE})
  set(plain "$<BOOL:$<TARGET_PROPERTY:${target},COURSE_PLAIN_CONSOLE>>")
  target_sources(${target} PRIVATE "${driver}"
    "$<IF:${plain},${COURSE_SHARED_DIR}/image/plain_console.cpp,${COURSE_SHARED_DIR}/image/framed_console.cpp>"
    "${COURSE_SHARED_DIR}/image/console_streams.cpp" "${COURSE_SHARED_DIR}/image/short_strerror.cpp")
  target_include_directories(${target} PRIVATE "${COURSE_SHARED_DIR}/image")
  # The console sees the program end through exit(), which the linker hands it (--wrap); a .map
  # file lies beside the program.
  target_link_options(${target} PRIVATE "-Wl,--wrap=exit" "-Wl,-Map=$<TARGET_FILE:${target}>.map")
endfunction()
