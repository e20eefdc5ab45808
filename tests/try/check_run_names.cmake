# <build folder>/run and flash take the name of one of the course's programs, and nothing else:
# not the bench's programs that share bin/ with them, not a path to a program (of this build or
# another's), not two names. Each such call must run nothing, and say why in one line.
#   cmake -DBUILD=<build folder> -P check_run_names.cmake
cmake_minimum_required(VERSION 3.20)

set(wrong "")
foreach(script run flash)
  if(NOT EXISTS "${BUILD}/${script}")
    continue()
  endif()
  foreach(call "scanf-loop" "../../x86-32/bin/op-calc" "${BUILD}/bin/op-calc" "./op-calc"
               "op-calc;op-calc" "*" "")
    execute_process(COMMAND "${BUILD}/${script}" ${call} INPUT_FILE /dev/null
      OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 60)
    string(REPLACE ";" " " shown "${call}")
    if(status EQUAL 0 OR NOT out STREQUAL "" OR NOT err MATCHES "^[^\n]+\n$")
      list(APPEND wrong "${script} ${shown}: status ${status}, printed \"${out}\", said \"${err}\"")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " wrong)
  message(FATAL_ERROR "a script ran something it does not list, or did not say why in one "
    "line:\n  ${wrong}")
endif()
message(STATUS "the scripts of ${BUILD} run their own programs alone")
