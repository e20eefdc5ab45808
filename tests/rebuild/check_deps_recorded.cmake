# Every object of a build folder records the headers it includes: Ninja's log of dependencies has
# an entry for each object the build made (each that it compiles with a compiler's rule), or an edited header
# would not compile it again. An object whose source lies in a folder with "&" or brackets in its
# name gets its entry only through cmake/ninja-depfile.cmake (course_ninja_depfile()), which a
# target built from another folder's sources must ask for itself.
#   cmake -DBUILD=<build folder> -DNINJA=<ninja> -P check_deps_recorded.cmake
cmake_minimum_required(VERSION 3.20)
# The objects: what Ninja builds with a compiler's rule (C or C++), as far as this build made them.
execute_process(COMMAND "${NINJA}" -C "${BUILD}" -t targets all OUTPUT_VARIABLE targets
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ninja -t targets failed (${status})")
endif()
string(REGEX MATCHALL "[^\n]+: C(XX)?_COMPILER__[^\n]*" compiled "${targets}")
set(objects "")
foreach(line IN LISTS compiled)
  string(REGEX REPLACE ": C(XX)?_COMPILER__.*$" "" object "${line}")
  if(EXISTS "${BUILD}/${object}")
    list(APPEND objects "${object}")
  endif()
endforeach()
if(NOT objects)
  message(FATAL_ERROR "${BUILD} has built no object yet")
endif()
execute_process(COMMAND "${NINJA}" -C "${BUILD}" -t deps ${objects} OUTPUT_VARIABLE deps
  ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ninja -t deps failed (${status}): ${errors}")
endif()
# An object without an entry, or with an entry of no files: its dependency file was not read.
string(REGEX MATCHALL "[^\n]*: (deps not found|#deps 0,)" missing "${deps}")
list(TRANSFORM missing REPLACE ": (deps not found|#deps 0,)$" "")
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "Ninja has recorded no dependencies for these objects:\n  ${missing}")
endif()
list(LENGTH objects count)
message("each of the ${count} objects records its dependencies")
