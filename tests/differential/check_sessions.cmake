# Random op-calc sessions against the model, through the target's console.
#   cmake -DTOOL=<op-calc-sessions> -DPYTHON=<python3> -DCHECK=<check_sessions.py> -DTARGET=<target
#         facts> -DPROGRAM=<op-calc> -DWORK=<folder> -DSEED=<n> -DSESSIONS=<n> -P check_sessions.cmake
# The environment variable COURSE_SESSIONS, if set, asks for that many sessions instead (CI's
# longer run).
cmake_minimum_required(VERSION 3.20)
include("${TARGET}")
if(DEFINED ENV{COURSE_SESSIONS})
  set(SESSIONS $ENV{COURSE_SESSIONS})
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(text_mode 0)
if(TARGET_NEWLINE STREQUAL "CRLF")
  set(text_mode 1)
endif()
execute_process(COMMAND "${TOOL}" "${WORK}" ${SEED} ${SESSIONS} ${TARGET_INT_MIN} ${TARGET_INT_MAX}
    ${text_mode} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "op-calc-sessions could not write the sessions (${status})")
endif()
execute_process(COMMAND "${PYTHON}" "${CHECK}" "${WORK}" ${SESSIONS} ${TARGET_NEWLINE} "${PROGRAM}"
    ${TARGET_RUNNER} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "op-calc does not answer every session as the model does")
endif()
