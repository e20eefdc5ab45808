# A student's edit that does not compile, then a build of everything: each of the compiler's
# errors must be shown once, for the lesson's own program, and not again for a test, the bench or
# anything else that takes in the lesson's code (these wait for the program, and are not built
# while it fails). Every lesson's main.cpp is broken at once, in a copy of the course with its
# tests, which is built as far as it can be (Ninja's -k 0).
#   cmake -DSOURCE=<course> -DWORK=<scratch> -DCOMPILER=<c++> -DNINJA=<ninja>
#         -DLESSONS=<folders;...> -P check_broken_edit.cmake
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")
set(course "${WORK}/course")
set(build "${WORK}/build")
file(GLOB entries RELATIVE "${SOURCE}" "${SOURCE}/*")
list(FILTER entries EXCLUDE REGEX "^(build|\\.git)$")
foreach(entry IN LISTS entries)
  file(COPY "${SOURCE}/${entry}" DESTINATION "${course}" PATTERN "build" EXCLUDE)
endforeach()

# The edit: a line that is no C++, at the end of each lesson's main.cpp.
set(broken "")
foreach(lesson IN LISTS LESSONS)
  file(RELATIVE_PATH folder "${SOURCE}" "${lesson}")
  file(APPEND "${course}/${folder}/main.cpp" "this line is no C++\n")
  list(APPEND broken "${course}/${folder}/main.cpp")
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -S "${course}" -B "${build}" -G Ninja
    "-DCMAKE_MAKE_PROGRAM=${NINJA}" "-DCMAKE_CXX_COMPILER=${COMPILER}" -DCMAKE_BUILD_TYPE=Debug
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the copy failed (${status}):\n${out}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" -- -k 0
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status TIMEOUT 900)
if(status EQUAL 0)
  message(FATAL_ERROR "the build of the broken lessons succeeded:\n${out}")
endif()

string(REGEX MATCHALL "[^\n]*: error: [^\n]*" errors "${out}")
set(wrong "")
set(counted "")
foreach(error IN LISTS errors)
  list(FIND counted "${error}" seen)
  if(NOT seen EQUAL -1)
    list(APPEND wrong "shown again: ${error}")
  endif()
  list(APPEND counted "${error}")
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*$" "" file "${error}")
  if(NOT file IN_LIST broken)
    list(APPEND wrong "in a file nobody edited: ${error}")
  endif()
endforeach()
foreach(file IN LISTS broken)
  string(FIND "${out}" "${file}:" at)
  if(at EQUAL -1)
    list(APPEND wrong "no error shown for ${file}")
  endif()
endforeach()
if(wrong)
  list(REMOVE_DUPLICATES wrong)
  list(JOIN wrong "\n  " wrong)
  message(FATAL_ERROR "a lesson that does not compile was reported other than once:\n  ${wrong}\n"
    "---- the build said ----\n${out}")
endif()
list(LENGTH errors count)
message(STATUS "${count} errors, each shown once, each in the lesson that was edited")
