# <build folder>/run and flash take the name of one of the course's programs, and nothing else:
# not the bench's programs that share bin/ with them, not a path to a program (of this build or
# another's), not two names. Each such call must run nothing, and say why in one line.
#   cmake -DBUILD=<build folder> -DPROGRAM=<one of the course's programs>
#         -DUNLISTED=<the other programs of bin/> -P check_run_names.cmake
# The paths name programs that are there: this build's own, by way of its bin/, and by way of the
# build folders beside it, as another build's would be.
cmake_minimum_required(VERSION 3.20)

if(NOT UNLISTED)
  message(FATAL_ERROR "no program of bin/ that is not the course's to try (-DUNLISTED)")
endif()
get_filename_component(build_name "${BUILD}" NAME)

set(wrong "")
foreach(script run flash)
  if(NOT EXISTS "${BUILD}/${script}")
    continue()
  endif()
  foreach(call ${UNLISTED} "../../${build_name}/bin/${PROGRAM}" "${BUILD}/bin/${PROGRAM}"
               "./${PROGRAM}" "${PROGRAM};${PROGRAM}" "*" "")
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
