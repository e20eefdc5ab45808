# The debugger sessions of the lessons whose programs print nothing: each such lesson folder
# holds <program>.gdb, a gdb command file that stops the program where its memory is complete
# and prints it. The same file serves this machine and a board (after gdb's "target remote").
#   cmake --build <build folder> --target gdb-<program>   runs one session
include_guard(GLOBAL)

# The debugger for this target is COURSE_GDB (Target.cmake: gdb for this machine's own builds,
# a board's from its toolchain file); a target without one has no sessions.

# How gdb reaches a board: the command that starts the board halted with its gdb stub on a pipe
# (COURSE_GDB_BOARD, from the board's toolchain file), as gdb's "target remote |" takes it.
if(COURSE_GDB_BOARD)
  course_shell_words(_board ${COURSE_GDB_BOARD})
  set(COURSE_GDB_CONNECT "target remote | exec ${_board}")
endif()
# What gdb is given before it connects to a board: never the program on this machine instead
# (gdb must not run a board's image here, even if the connection could not be made), and the
# course-connect command that makes the connection (targets/shared/host/gdb-connect.py).
# What gdb reaches through COURSE_GDB_BOARD, by the name its lines give it (COURSE_GDB_BOARD_NAME):
# "gdb could not connect to the board", "... to Wine's gdbserver.exe".
set(COURSE_GDB_REACHED "the board")
if(COURSE_GDB_BOARD_NAME)
  set(COURSE_GDB_REACHED "${COURSE_GDB_BOARD_NAME}")
endif()
set(COURSE_GDB_BOARD_OPTIONS -ex "set auto-connect-native-target off" -ex "set \$course_board = \"${COURSE_GDB_REACHED}\""
  -x "${COURSE_SHARED_DIR}/host/gdb-connect.py")
# And what the target's gdb needs before it connects (COURSE_GDB_SETUP).
foreach(_setup IN LISTS COURSE_GDB_SETUP)
  list(APPEND COURSE_GDB_BOARD_OPTIONS -ex "${_setup}")
endforeach()

# course_gdb_command(<variable> <built program> [CONNECT <command> | REMOTE <host:port>]
# <gdb arguments...>): the command that runs gdb in batch mode on the program, as a list. On a
# board gdb first starts the board, halted, through COURSE_GDB_CONNECT (or CONNECT, for a test that
# starts it otherwise), or connects to a board's stub already listening on REMOTE (as a real
# board's probe does), and stops there if it cannot reach it (targets/shared/host/gdb-connect.py).
function(course_gdb_command variable file)
  cmake_parse_arguments(arg "" "CONNECT;REMOTE" "" ${ARGN})
  if(NOT arg_CONNECT)
    set(arg_CONNECT "${COURSE_GDB_CONNECT}")
  endif()
  set(connect "")
  if(arg_REMOTE)
    set(connect ${COURSE_GDB_BOARD_OPTIONS} -ex "course-connect target remote ${arg_REMOTE}")
  elseif(arg_CONNECT)
    set(connect ${COURSE_GDB_BOARD_OPTIONS} -ex "course-connect ${arg_CONNECT} '${file}'")
  endif()
  set(${variable} "${COURSE_GDB}" -nx -batch ${connect} ${arg_UNPARSED_ARGUMENTS} "${file}" PARENT_SCOPE)
endfunction()

# course_gdb_session(<variable> <program> [FILE <built program>]): the command that runs the
# session of <program>'s lesson on its built file (default: its build for the debugger,
# debug-<program>, unoptimised as an IDE's Debug build: course_debug_program()), as a list.
function(course_gdb_session variable program)
  cmake_parse_arguments(arg "" "FILE" "" ${ARGN})
  if(NOT arg_FILE)
    set(arg_FILE "$<TARGET_FILE:debug-${program}>")
  endif()
  course_lesson_get(session ${program} SESSION)
  course_gdb_command(command "${arg_FILE}" -x "${session}")
  set(${variable} ${command} PARENT_SCOPE)
endfunction()

if(COURSE_GDB)
  course_programs_of_kind(_course_programs SESSION)
  foreach(_program IN LISTS _course_programs)
    course_gdb_session(_session ${_program})
    add_custom_target(gdb-${_program} COMMAND ${_session} DEPENDS debug-${_program}
      USES_TERMINAL VERBATIM COMMENT "${_program} in the debugger, through ${_program}.gdb")
  endforeach()
endif()
