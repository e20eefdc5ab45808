# The file name, the date and the time belong to the build; the lesson promises their forms, one
# file name throughout, consecutive line numbers, 1 and 1, and the build's language level.
set(month "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)")
set(d "[0-9]")
set(messages
  "AppStarted - ${month} [ 123]${d} ${d}${d}${d}${d} - [012]${d}:[0-5]${d}:[0-6]${d}"
  "Hello World 10"
  "STDC status: 1"
  "STDC hosted status: 1"
  "C\\+\\+ standard version \\(__cplusplus\\): ${TARGET_CXX_VERSION}")
list(LENGTH STDOUT_LINES count)
if(NOT count EQUAL 5 OR NOT STDOUT MATCHES "\n$")
  list(APPEND CASE_FAILED "expected 5 lines, each ending in a newline")
  return()
endif()
foreach(i RANGE 4)
  list(GET STDOUT_LINES ${i} line)
  list(GET messages ${i} message)
  if(NOT line MATCHES "^([^\n]*main\\.cpp):([0-9]+) \\| ${message}$")
    list(APPEND CASE_FAILED "line ${i}: \"${line}\" is not \"<file>:<line> | ${message}\"")
    continue()
  endif()
  if(i EQUAL 0)
    set(file "${CMAKE_MATCH_1}")
    set(number "${CMAKE_MATCH_2}")
  else()
    math(EXPR number "${number} + 1")
    if(NOT CMAKE_MATCH_1 STREQUAL file OR NOT CMAKE_MATCH_2 EQUAL number)
      list(APPEND CASE_FAILED "line ${i} names ${CMAKE_MATCH_1}:${CMAKE_MATCH_2}, expected ${file}:${number}")
    endif()
  endif()
endforeach()
