# readme.read-errors-unseen-checked: check_unseen.cmake reads a promise as its paragraph, however
# the README wraps it, and fails where that paragraph does not name the target. Each case is a
# README written here, the target's name and whether the check must pass.
#   cmake -DWORK=<scratch folder> -P check_unseen_checked.cmake
cmake_minimum_required(VERSION 3.20)
set(promise "An input that cannot be read at all is no end of input: the program exits with status 1.")
set(wrapped "An input that cannot be\nread at all is no end of input: the program exits with status 1.")
set(unseen "On the emulated Board-X it cannot see that.")
# name | README text | passes
set(cases
  "on one line, the target named|${promise} ${unseen}\n|ON"
  "on one line, the target not named|${promise}\n|OFF"
  "wrapped, the target named on a later line|${promise}\n${unseen}\n|ON"
  "wrapped within the words, the target not named|${wrapped}\n|OFF"
  "wrapped within the words, the target named|${wrapped}\n${unseen}\n|ON"
  "the target named only in the next paragraph|${promise}\n\n${unseen}\n|OFF"
  "in a list item, the target named on its second line|- ${promise}\n  ${unseen}\n|ON"
  "no such promise|The program reads its input.\n|ON")
file(MAKE_DIRECTORY "${WORK}")
set(wrong "")
set(number 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 text)
  list(GET fields 2 passes)
  math(EXPR number "${number} + 1")
  file(WRITE "${WORK}/README-${number}.md" "# a lesson\n\n${text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DREADME=${WORK}/README-${number}.md" "-DTARGET_NAME=Board-X"
    -P "${CMAKE_CURRENT_LIST_DIR}/check_unseen.cmake"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(passes AND NOT status EQUAL 0)
    list(APPEND wrong "${name}: the check failed:\n${out}${err}")
  elseif(NOT passes AND status EQUAL 0)
    list(APPEND wrong "${name}: the check passed:\n${out}${err}")
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n" wrong)
  message(FATAL_ERROR "check_unseen.cmake is wrong about a README's promise:\n${wrong}")
endif()
message(STATUS "check_unseen.cmake reads each promise as its paragraph, wrapped or not")
