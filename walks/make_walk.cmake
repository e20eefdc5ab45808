# Records one lesson's memory walk: gdb runs the program with record.py, which writes the trace.
#   cmake -DPROGRAM=<program> -DLESSON=<lesson folder> -DTRACE=<trace.json> -DWORK=<folder>
#         -DTARGET_NAME=<target's name> [-DCONNECT=<gdb's command that reaches the board>]
#         [-DUNBUFFER=<gdb command>] [-DMEMORIES=<name> <address> <size>|...]
#         "-DGDB=<gdb;...;program>" -P make_walk.cmake
# A run that leaves no trace says why in one line.
cmake_minimum_required(VERSION 3.20)
get_filename_component(folder "${TRACE}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}" "${WORK}")
file(REMOVE "${TRACE}")
set(settings "COURSE_WALK_CONNECT=${CONNECT}" "COURSE_WALK_UNBUFFER=${UNBUFFER}"
  "COURSE_WALK_MEMORIES=${MEMORIES}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "COURSE_WALK_PROGRAM=${PROGRAM}"
    "COURSE_WALK_LESSON=${LESSON}" "COURSE_WALK_TRACE=${TRACE}" "COURSE_WALK_WORK=${WORK}"
    "COURSE_WALK_TARGET=${TARGET_NAME}" ${settings} ${GDB}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 600)
if(NOT EXISTS "${TRACE}")
  # gdb's last words of Python say what went wrong.
  string(REPLACE ";" "," text "${err}${out}")
  string(REGEX MATCHALL "[^\n]*(Error|error)[^\n]*" reasons "${text}")
  list(POP_BACK reasons reason)
  if(NOT reason)
    set(reason "gdb ended with ${status}")
  endif()
  message(FATAL_ERROR "${PROGRAM}: gdb recorded no walk: ${reason}")
endif()
