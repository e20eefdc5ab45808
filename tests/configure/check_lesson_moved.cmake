# A lesson moved to another depth needs no edit: its CMakeLists.txt finds the course wherever the
# lesson stands. In a copy of the course, uart-bytes' folder moves two folders deeper, under names
# with blanks, "&", brackets and a quote; only its line in the root's CMakeLists.txt changes. The
# course must configure, build it and pass its run case, and the folder configured on its own
# must build a program that prints what the case expects.
#   cmake -DSOURCE=<course> -DWORK=<folder> -DNINJA=<ninja> -P check_lesson_moved.cmake
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/copy_course.cmake")
set(from "WordToUart/Sources")
set(to "WordToUart/Lesson 7 & (UART)/it's here/Sources")
file(RENAME "${WORK}/course/${from}" "${WORK}/moved")
file(MAKE_DIRECTORY "${WORK}/course/WordToUart/Lesson 7 & (UART)/it's here")
file(RENAME "${WORK}/moved" "${WORK}/course/${to}")
file(READ "${WORK}/course/CMakeLists.txt" root)
string(REPLACE "course_lesson(\"${from}\")" "course_lesson(\"${to}\")" moved "${root}")
if(moved STREQUAL root)
  message(FATAL_ERROR "the root's CMakeLists.txt has no line course_lesson(\"${from}\")")
endif()
file(WRITE "${WORK}/course/CMakeLists.txt" "${moved}")

# run(<command...>): runs it; a failure stops the test with what it said.
function(run)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status
    TIMEOUT 300)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command} failed (${status}):\n${out}")
  endif()
  set(said "${out}" PARENT_SCOPE)
endfunction()

run("${CMAKE_COMMAND}" -S "${WORK}/course" -B "${WORK}/build" -G Ninja "-DCMAKE_MAKE_PROGRAM=${NINJA}")
run("${CMAKE_COMMAND}" --build "${WORK}/build" --target uart-bytes)
run("${CMAKE_CTEST_COMMAND}" --test-dir "${WORK}/build" -R "^output[.]uart-bytes[.]run$")
if(NOT said MATCHES "100% tests passed, 0 tests failed out of 1")
  message(FATAL_ERROR "the moved lesson's run case did not run and pass:\n${said}")
endif()

set(lesson "${WORK}/course/${to}")
run("${CMAKE_COMMAND}" -S "${lesson}" -B "${WORK}/alone" -G Ninja "-DCMAKE_MAKE_PROGRAM=${NINJA}")
run("${CMAKE_COMMAND}" --build "${WORK}/alone" --target uart-bytes)
run("${WORK}/alone/bin/uart-bytes")
file(READ "${lesson}/expected/run/stdout" expected)
if(NOT said STREQUAL expected)
  message(FATAL_ERROR "the moved lesson, configured on its own, printed\n${said}\nand not\n${expected}")
endif()
