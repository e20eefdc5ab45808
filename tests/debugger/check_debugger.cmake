# Runs a debugger session and checks that it printed the expected lines, in that order.
#   cmake "-DSESSION=<gdb;-nx;-batch;...>" -DEXPECTED=<file> -DWORK=<folder>
#         [-DEXPECTED_STATUS=<n>] [-DEXPECTED_ERRORS=<regex>] -P check_debugger.cmake
# SESSION is the session's command, as course_gdb_session() makes it. EXPECTED_STATUS is gdb's
# exit status (default 0); EXPECTED_ERRORS, a pattern all that gdb wrote to standard error must
# match (default: anything).
cmake_minimum_required(VERSION 3.20)
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${SESSION}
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
set(wrong_errors FALSE)
if(EXPECTED_ERRORS AND NOT errors MATCHES "${EXPECTED_ERRORS}")
  set(wrong_errors TRUE)
endif()
if(missing OR wrong_errors OR NOT status EQUAL EXPECTED_STATUS)
  list(JOIN missing "\n  " missing_text)
  if(wrong_errors)
    string(PREPEND missing_text "(and gdb's errors do not match ${EXPECTED_ERRORS})\n  ")
  endif()
  message(FATAL_ERROR "gdb exited with ${status} (expected ${EXPECTED_STATUS}); lines missing from the session (in order):\n"
    "  ${missing_text}\n---- session ----\n${session}\n---- gdb's errors ----\n${errors}")
endif()
