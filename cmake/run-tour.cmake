# The tour of the course: every program in course order, each under the name of its lesson.
#   cmake -DLESSONS=<tour-lessons.cmake> -P run-tour.cmake
# LESSONS, written by cmake/Tour.cmake, sets TOUR_ROOT, TOUR_EMULATOR (runs a program of another
# target), TOUR_NO_SESSION (what to say of a silent program without a debugger session), and
# TOUR_PROGRAMS with each program's TOUR_FOLDER_<program>,
# TOUR_FILE_<program> and TOUR_SESSION_<program> (its debugger session, if it has one).
cmake_minimum_required(VERSION 3.20)
include("${LESSONS}")

# Every program or debugger session that fails is named at the end, and the tour fails with it.
set(failures "")

foreach(name IN LISTS TOUR_PROGRAMS)
  set(lesson "${TOUR_FOLDER_${name}}")
  set(program "${TOUR_FILE_${name}}")
  file(RELATIVE_PATH folder "${TOUR_ROOT}" "${lesson}")
  message("\n==== ${folder}: ${name} ====")

  set(input "")
  if(EXISTS "${lesson}/sample-session.txt")
    set(input INPUT_FILE "${lesson}/sample-session.txt")
    message("(typing in ${folder}/sample-session.txt)")
  endif()
  execute_process(COMMAND ${TOUR_EMULATOR} "${program}" ${input} RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status STREQUAL "0")
    message("(${name} ended with status ${status})")
    list(APPEND failures "${name} ended with status ${status}")
  endif()

  if(EXISTS "${lesson}/${name}.gdb")
    if(TOUR_SESSION_${name})
      message("\n(${name} prints nothing; its memory, seen through ${folder}/${name}.gdb:)")
      execute_process(COMMAND ${TOUR_SESSION_${name}} RESULT_VARIABLE status TIMEOUT 120)
      if(NOT status STREQUAL "0")
        list(APPEND failures "${name}'s debugger session (${name}.gdb) ended with status ${status}")
      endif()
    else()
      message("\n(${name} prints nothing; ${TOUR_NO_SESSION})")
    endif()
  endif()
endforeach()
message("")
if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "The tour failed in ${count} place(s):\n  ${failures}")
endif()
