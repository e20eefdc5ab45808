# A clone made as Git for Windows makes it (core.autocrlf=true, which turns LF into CR LF on
# checkout) holds every file byte for byte as it was committed: .gitattributes says so. A CR in
# ./course stops bash ("set: pipefail: invalid option name"), and op-calc's expected outputs hold
# CRs of their own that the tests compare byte for byte.
#   cmake -DSOURCE=<course> -DGIT=<git> -DWORK=<scratch> -P check_line_ends.cmake
# What is cloned is the last commit of SOURCE: changes not yet committed are not seen.
cmake_minimum_required(VERSION 3.20)

if(NOT GIT OR NOT EXISTS "${SOURCE}/.git")
  message("not run: ${SOURCE} is no git checkout, or git is not installed")
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
set(clone "${WORK}/clone")
execute_process(COMMAND "${GIT}" -c core.autocrlf=true clone -q "${SOURCE}" "${clone}"
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "git clone of ${SOURCE} failed: ${err}")
endif()

# Each tracked file's blob against what the checkout wrote, read without any conversion.
execute_process(COMMAND "${GIT}" -c core.quotepath=off ls-files -s WORKING_DIRECTORY "${clone}"
  OUTPUT_VARIABLE index RESULT_VARIABLE status)
string(REPLACE ";" "\\;" index "${index}")
string(REGEX REPLACE "\n$" "" index "${index}")
string(REPLACE "\n" ";" entries "${index}")
set(files "")
set(blobs "")
foreach(entry IN LISTS entries)
  # <mode> <blob> <stage>\t<path>; a symbolic link has no bytes of its own to compare.
  if(entry MATCHES "^100[0-9]+ ([0-9a-f]+) [0-9]+\t(.+)$")
    list(APPEND blobs "${CMAKE_MATCH_1}")
    list(APPEND files "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(JOIN files "\n" paths)
file(WRITE "${WORK}/paths" "${paths}\n")
execute_process(COMMAND "${GIT}" hash-object --no-filters --stdin-paths WORKING_DIRECTORY "${clone}"
  INPUT_FILE "${WORK}/paths" OUTPUT_VARIABLE hashes RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "git hash-object failed: ${err}")
endif()
string(REGEX REPLACE "\n$" "" hashes "${hashes}")
string(REPLACE "\n" ";" hashes "${hashes}")

set(changed "")
list(LENGTH files count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET blobs ${i} blob)
  list(GET hashes ${i} hash)
  if(NOT hash STREQUAL blob)
    list(GET files ${i} file)
    list(APPEND changed "${file}")
  endif()
endforeach()
if(changed)
  list(LENGTH changed n)
  list(JOIN changed "\n  " changed)
  message(FATAL_ERROR "with core.autocrlf=true, ${n} files are checked out other than committed "
    "(.gitattributes must keep them as they are):\n  ${changed}")
endif()
message(STATUS "with core.autocrlf=true, all ${count} files are checked out as committed")
