# Random op-calc sessions against the model, through the target's console: part <k> of <parts>
# of them, the sessions from (k - 1) * n / parts to k * n / parts.
#   cmake -DTOOL=<op-calc-sessions> -DPYTHON=<python3> -DCHECK=<check_sessions.py> -DTARGET=<target
#         facts> -DPROGRAM=<op-calc> -DWORK=<folder> -DSEED=<n> -DSESSIONS=<n> -DPART=<k>
#         -DPARTS=<parts> -P check_sessions.cmake
# The environment variable COURSE_SESSIONS, if set, asks for that many sessions instead (CI's
# longer run). Session i is made from the seed SEED + i, whichever part checks it.
# With -DPART=0 it runs op-calc once, with no input, through the target's console: the start
# that the parts wait for (tests/differential/CMakeLists.txt says why).
cmake_minimum_required(VERSION 3.20)
include("${TARGET}")
if(PART EQUAL 0)
  execute_process(COMMAND ${TARGET_RUNNER} "${PROGRAM}" INPUT_FILE /dev/null OUTPUT_QUIET
    ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "op-calc did not run on this target with no input (${status}): ${err}")
  endif()
  return()
endif()
if(DEFINED ENV{COURSE_SESSIONS})
  set(SESSIONS $ENV{COURSE_SESSIONS})
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(text_mode 0)
if(TARGET_NEWLINE STREQUAL "CRLF")
  set(text_mode 1)
endif()
math(EXPR first "${SESSIONS} * (${PART} - 1) / ${PARTS}")
math(EXPR count "${SESSIONS} * ${PART} / ${PARTS} - ${first}")
if(count EQUAL 0)
  message(STATUS "Part ${PART} of ${PARTS} of ${SESSIONS} sessions holds none")
  return()
endif()
math(EXPR seed "${SEED} + ${first}")
execute_process(COMMAND "${TOOL}" "${WORK}" ${seed} ${count} ${TARGET_INT_MIN} ${TARGET_INT_MAX}
    ${text_mode} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "op-calc-sessions could not write the sessions (${status})")
endif()
execute_process(COMMAND "${PYTHON}" "${CHECK}" "${WORK}" ${first} ${count} ${TARGET_NEWLINE}
    "${PROGRAM}" ${TARGET_RUNNER} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "op-calc does not answer every session as the model does")
endif()
