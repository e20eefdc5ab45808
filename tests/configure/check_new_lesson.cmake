# Adds a lesson to a copy of the course exactly as docs/adding-a-lesson.md says (a folder and one
# course_lesson line), configures it, and checks what the configure step says, which tests the
# new lesson gets and its row in the README's table once the docs are written anew.
#   cmake -DSOURCE=<course> -DWORK=<folder> -DREADME=<ON|OFF> -DEXPECTED=<ON|OFF>
#         -P check_new_lesson.cmake
# With both ON the lesson must configure and get its tests; with either OFF the configure step
# must stop and name the lesson and the file it lacks.
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/copy_course.cmake")

set(lesson "${WORK}/course/40-NewLesson/Sources")
file(WRITE "${lesson}/main.cpp" "#include <cstdio>\n\nint main()\n{\n    puts(\"new\");\n    return 0;\n}\n")
# Its CMakeLists.txt is a one-program lesson's, with the program's name changed.
file(READ "${WORK}/course/WordToUart/Sources/CMakeLists.txt" lists)
string(REPLACE "uart-bytes" "new-lesson" lists "${lists}")
file(WRITE "${lesson}/CMakeLists.txt" "${lists}")
if(README)
  file(WRITE "${lesson}/README.md" "# new-lesson: A new lesson\n\nLook for one line, new.\n\n## Sample Output\n\n```text\nnew\n```\n")
endif()
if(EXPECTED)
  file(WRITE "${lesson}/expected/run/stdout" "new\n")
endif()
# Its line goes after the last lesson's, in course order.
file(READ "${WORK}/course/CMakeLists.txt" root)
string(REPLACE "course_lesson(\"WordToUart/Sources\")\n"
  "course_lesson(\"WordToUart/Sources\")\ncourse_lesson(\"40-NewLesson/Sources\")\n" root "${root}")
file(WRITE "${WORK}/course/CMakeLists.txt" "${root}")

execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/course" -B "${WORK}/build" -G Ninja
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 300)
string(REGEX REPLACE "\n  +" " " said "${out}${err}")
if(README AND EXPECTED)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the course with the new lesson does not configure:\n${out}${err}")
  endif()
  execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" -N WORKING_DIRECTORY "${WORK}/build"
    OUTPUT_VARIABLE tests)
  foreach(test output.new-lesson.run readme.new-lesson output.new-lesson.lost-output-full)
    if(NOT tests MATCHES " ${test}\n")
      message(FATAL_ERROR "the new lesson did not get the test ${test}:\n${tests}")
    endif()
  endforeach()
  # Its row of the README's table of lessons, once the docs are written anew, from its title.
  execute_process(COMMAND "${CMAKE_COMMAND}" -P "${WORK}/course/cmake/write-docs.cmake"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  file(READ "${WORK}/course/README.md" readme)
  if(NOT status EQUAL 0 OR NOT readme MATCHES "\n\| `40-NewLesson/Sources` \| `new-lesson` \| A new lesson\. \|\n")
    message(FATAL_ERROR "the README's table of lessons has no row for the new lesson once written:\n${out}${err}")
  endif()
else()
  set(lacking README.md)
  if(README)
    set(lacking expected/run)
  endif()
  # (The folder named whole: its path may hold blanks and the characters of a pattern.)
  string(FIND "${said}" "new-lesson: its lesson folder ${WORK}/course/40-NewLesson/Sources has no ${lacking}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "configuring a lesson without ${lacking} should stop and name it:\n${out}${err}")
  endif()
endif()
