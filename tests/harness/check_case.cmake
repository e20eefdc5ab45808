# Runs one program on one case and judges what it did (run.cmake, then compare.cmake).
#   cmake -DTARGET=<target facts> -DPROGRAM=<program> -DCASE=<case folder> -DLESSON=<lesson folder>
#         -DWORK=<scratch folder> [-DEXPECTED_PROGRAM=<program>] [-DUNDER=memcheck]
#         -P check_case.cmake
# TARGET is the build's target.cmake: how to run a program of that target, and its facts. UNDER
# runs the program under memcheck instead.
cmake_minimum_required(VERSION 3.20)
include("${TARGET}")
include("${CMAKE_CURRENT_LIST_DIR}/run.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/compare.cmake")

set(runner ${TARGET_RUNNER})
if(UNDER STREQUAL "memcheck")
  set(runner ${TARGET_MEMCHECK})
endif()
get_filename_component(PROGRAM_NAME "${PROGRAM}" NAME_WE)

case_run("${PROGRAM}" "${CASE}" "${LESSON}" "${WORK}" ${runner})
case_expected_stdout(expected "${CASE}" "${LESSON}" "${WORK}"
  PROGRAM "${EXPECTED_PROGRAM}" RUNNER ${TARGET_RUNNER})
case_judge("${CASE}" "${WORK}" "${CASE_STATUS}" "${expected}")
case_verdict("${PROGRAM_NAME} on ${CASE}")
