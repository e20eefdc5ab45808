# Reads one picture's facts from its running program and draws it.
#   cmake -DPICTURE=<picture> -DFACTS=<facts.json> -DSVG=<picture.svg> "-DGDB=<gdb;...;program>"
#         "-DDRAW=<python3;-B;draw script>" -P make_picture.cmake
# collect.py, run by gdb, writes the facts; a run that leaves none says why in one line.
cmake_minimum_required(VERSION 3.20)
get_filename_component(folder "${FACTS}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(REMOVE "${FACTS}" "${SVG}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "COURSE_PICTURE=${PICTURE}" "COURSE_PICTURE_FACTS=${FACTS}"
    ${GDB} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
if(NOT EXISTS "${FACTS}")
  # gdb's last words of Python say what went wrong.
  string(REGEX MATCHALL "[^\n]*(Error|error)[^\n]*" reasons "${err}${out}")
  list(POP_BACK reasons reason)
  message(FATAL_ERROR "${PICTURE}: gdb could not read the facts (${status}): ${reason}")
endif()
execute_process(COMMAND ${DRAW} "${PICTURE}" "${FACTS}" "${SVG}" RESULT_VARIABLE status
  ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS "${SVG}")
  message(FATAL_ERROR "${PICTURE}: the picture could not be drawn: ${err}")
endif()
