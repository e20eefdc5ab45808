# Runs a gdb command file on a program and checks that the session printed the expected lines.
#   cmake -DGDB=<gdb> -DPROGRAM=<program> -DCOMMANDS=<file.gdb> -DEXPECTED=<file> -DWORK=<folder>
#         [-DGDB_FIRST=<command>] [-DEXPECTED_STATUS=<n>] -P check_debugger.cmake
# GDB_FIRST is a command run before the file (for a board: "target remote ..."). EXPECTED_STATUS
# is gdb's exit status (default 0).
cmake_minimum_required(VERSION 3.20)
file(MAKE_DIRECTORY "${WORK}")

set(first "")
if(GDB_FIRST)
  set(first -ex "${GDB_FIRST}")
endif()
execute_process(COMMAND "${GDB}" -nx -batch ${first} -x "${COMMANDS}" "${PROGRAM}"
  OUTPUT_FILE "${WORK}/session" ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)

file(STRINGS "${EXPECTED}" expected_lines)
file(STRINGS "${WORK}/session" session_lines)
file(READ "${WORK}/session" session)
set(missing "")
set(from 0)
list(LENGTH session_lines count)
foreach(wanted IN LISTS expected_lines)
  set(found -1)
  foreach(i RANGE ${from} ${count})
    if(i LESS count)
      list(GET session_lines ${i} line)
      if(line STREQUAL wanted)
        set(found ${i})
        break()
      endif()
    endif()
  endforeach()
  if(found EQUAL -1)
    list(APPEND missing "${wanted}")
  else()
    math(EXPR from "${found} + 1")
  endif()
endforeach()

if(NOT DEFINED EXPECTED_STATUS)
  set(EXPECTED_STATUS 0)
endif()
if(missing OR NOT status EQUAL EXPECTED_STATUS)
  list(JOIN missing "\n  " missing_text)
  message(FATAL_ERROR "gdb exited with ${status} (expected ${EXPECTED_STATUS}); lines missing from the session (in order):\n"
    "  ${missing_text}\n---- session ----\n${session}\n---- gdb's errors ----\n${errors}")
endif()
