# The tour of the course: every program in course order, each under the name of its lesson.
#   cmake -DTOUR=<file> [-DEMULATOR=<a|b>] [-DBOARD=<a|b>] [-DGDB=<gdb>] -P tour.cmake
# EMULATOR runs a program of another target; BOARD is the emulated board, started halted
# for the debugger.
# TOUR lists one program a line as "<program>|<lesson folder>|<built file>".
# A lesson folder may hold sample-session.txt, typed into its program, and <program>.gdb, the
# debugger command file that shows what a silent program did.
cmake_minimum_required(VERSION 3.20)

string(REPLACE "|" ";" emulator "${EMULATOR}")
file(STRINGS "${TOUR}" programs)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# Every program or debugger session that fails is named at the end, and the tour fails with it.
set(failures "")

foreach(entry IN LISTS programs)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 lesson)
  list(GET entry 2 program)
  file(RELATIVE_PATH folder "${root}" "${lesson}")
  message("\n==== ${folder}: ${name} ====")

  set(input "")
  if(EXISTS "${lesson}/sample-session.txt")
    set(input INPUT_FILE "${lesson}/sample-session.txt")
    message("(typing in ${folder}/sample-session.txt)")
  endif()
  execute_process(COMMAND ${emulator} "${program}" ${input} RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status STREQUAL "0")
    message("(${name} ended with status ${status})")
    list(APPEND failures "${name} ended with status ${status}")
  endif()

  if(EXISTS "${lesson}/${name}.gdb")
    if(GDB)
      message("\n(${name} prints nothing; its memory, seen through ${folder}/${name}.gdb:)")
      set(first "")
      if(BOARD)
        string(REPLACE "|" " " board "${BOARD}")
        set(first -ex "target remote | ${board} -S -gdb stdio -kernel '${program}'")
      endif()
      execute_process(COMMAND "${GDB}" -nx -batch ${first} -x "${lesson}/${name}.gdb" "${program}"
        RESULT_VARIABLE status TIMEOUT 120)
      if(NOT status STREQUAL "0")
        list(APPEND failures "${name}'s debugger session (${name}.gdb) ended with status ${status}")
      endif()
    else()
      message("\n(${name} prints nothing. To see its memory, install gdb and run:\n"
        "  gdb -batch -x \"${folder}/${name}.gdb\" \"${program}\")")
    endif()
  endif()
endforeach()
message("")
if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "The tour failed in ${count} place(s):\n  ${failures}")
endif()
