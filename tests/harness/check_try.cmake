# Runs a command of a lesson README's "Try this" as a student types it, from the course's root, on
# a case's input, and judges what it printed against the case (compare.cmake).
#   cmake -DTARGET=<target facts> -DROOT=<course root> "-DCOMMAND=<./course run ...>"
#         -DPROGRAM_NAME=<program> -DCASE=<case> -DLESSON=<lesson folder> -DWORK=<scratch folder>
#         -P check_try.cmake
cmake_minimum_required(VERSION 3.20)
include("${TARGET}")
include("${CMAKE_CURRENT_LIST_DIR}/run.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/compare.cmake")

file(MAKE_DIRECTORY "${WORK}")
case_input(input "${CASE}" "${LESSON}" "${WORK}")
execute_process(COMMAND sh -c "${COMMAND}" WORKING_DIRECTORY "${ROOT}" INPUT_FILE "${input}"
  OUTPUT_FILE "${WORK}/stdout" ERROR_FILE "${WORK}/stderr" RESULT_VARIABLE status TIMEOUT 600)
case_as_written("${WORK}/stdout")
case_as_written("${WORK}/stderr")
case_expected_stdout(expected "${CASE}" "${LESSON}" "${WORK}")
case_judge("${CASE}" "${WORK}" "${status}" "${expected}")
case_verdict("${COMMAND}")
