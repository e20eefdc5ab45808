# Checks the "Sample Output" block of a lesson's README.md against the lesson's run case: the
# block is taken as the program's standard output as a console shows it, with status 0 and
# nothing on standard error. It also holds every -std=c++NN the README names to the course's
# language level.
#   cmake -DREADME=<README.md> -DLEVEL=<17> -DTARGET=<target facts> -DCASE=<case folder>
#         -DLESSON=<lesson folder> -DWORK=<scratch folder> [-DEXPECTED_PROGRAM=<program>]
#         -P check_readme.cmake
cmake_minimum_required(VERSION 3.20)
include("${TARGET}")
include("${CMAKE_CURRENT_LIST_DIR}/run.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/compare.cmake")

# The block: the lines between the first fence after the heading and the next fence.
file(READ "${README}" readme)
string(REGEX MATCHALL "-std=c[+][+][0-9a-z]+" levels "${readme}")
foreach(level IN LISTS levels)
  if(NOT level STREQUAL "-std=c++${LEVEL}")
    list(APPEND CASE_FAILED "the README says ${level}; the course is written for -std=c++${LEVEL}")
  endif()
endforeach()
string(FIND "${readme}" "\n## Sample Output\n" at)
if(at GREATER -1)
  string(SUBSTRING "${readme}" ${at} -1 readme)
  string(FIND "${readme}" "\n```" at)
endif()
if(at GREATER -1)
  string(SUBSTRING "${readme}" ${at} -1 readme)
  string(REGEX MATCH "^\n```[a-z]*\n" fence "${readme}")
  string(LENGTH "${fence}" length)
  string(SUBSTRING "${readme}" ${length} -1 readme)
  string(FIND "${readme}" "```" at)
endif()
if(at EQUAL -1)
  message(FATAL_ERROR "${README} has no \"## Sample Output\" heading with a ``` block after it")
endif()
string(SUBSTRING "${readme}" 0 ${at} block)
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/stdout" "${block}")
file(WRITE "${WORK}/stderr" "")

case_expected_stdout(expected "${CASE}" "${LESSON}" "${WORK}"
  PROGRAM "${EXPECTED_PROGRAM}" RUNNER ${TARGET_RUNNER})
case_judge("${CASE}" "${WORK}" 0 "${expected}" CONSOLE)
case_verdict("${README}")
