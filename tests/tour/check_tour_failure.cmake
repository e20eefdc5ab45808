# Runs the tour on a list whose lessons fail and checks that it fails and names each of them.
#   cmake -DTOUR_SCRIPT=<run-tour.cmake> -DLESSONS=<its list of lessons> -P check_tour_failure.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND "${CMAKE_COMMAND}" "-DLESSONS=${LESSONS}" -P "${TOUR_SCRIPT}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
set(wanted
  "The tour failed in 3 place\\(s\\)"
  "\n  *[^\n]*/README[.]md, which is missing, has no line that starts \"Look for \" or \"Look at \", which the tour shows here\n"
  "\n  *false ended with status 1\n"
  "\n  *array-copy's debugger session \\(array-copy.gdb\\) ended with status 1\n"
  "array-copy.gdb: this build has no debug information")
foreach(pattern IN LISTS wanted)
  if(NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "the tour's report lacks \"${pattern}\":\n${out}${err}")
  endif()
endforeach()
if(status EQUAL 0)
  message(FATAL_ERROR "the tour ended with status 0 although its lessons failed:\n${out}${err}")
endif()
