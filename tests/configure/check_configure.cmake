# Configures the course in a fresh folder and checks the outcome and what CMake said.
#   cmake -DSOURCE=<course> -DWORK=<folder> [-DSEARCH_PATH=<PATH>] "-DARGS=<a;b>" -DSTATUS=<0|fails>
#         "-DEXPECT=<regex;regex>" [-DIN=<file of the build folder>] -P check_configure.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
set(args ${ARGS})
set(expect ${EXPECT})
set(path "")
if(SEARCH_PATH)
  set(path "PATH=${SEARCH_PATH}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${path}
    "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}" -G Ninja ${args}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
set(said "${out}${err}")
if(IN)
  file(READ "${WORK}/${IN}" said)
endif()
# CMake folds long lines of a message: unfold them before matching.
string(REGEX REPLACE "\n  +" " " said "${said}")
if(STATUS STREQUAL "0" AND NOT status EQUAL 0)
  message(FATAL_ERROR "configuring failed (${status}):\n${out}${err}")
elseif(STATUS STREQUAL "fails" AND status EQUAL 0)
  message(FATAL_ERROR "configuring succeeded, but it should have stopped:\n${out}${err}")
endif()
foreach(pattern IN LISTS expect)
  if(NOT said MATCHES "${pattern}")
    message(FATAL_ERROR "CMake did not say \"${pattern}\":\n${out}${err}")
  endif()
endforeach()
