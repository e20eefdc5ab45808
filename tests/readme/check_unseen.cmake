# A lesson whose program promises status 1 on an input that cannot be read must say, where it
# promises it, that a target which cannot see such an input does otherwise (its cases of it are
# left out there, and a student reading the promise would expect it everywhere).
#   cmake -DREADME=<the lesson's README.md> -DTARGET_NAME=<the target's name> -P check_unseen.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${README}" text)
# (A semicolon would split a paragraph in CMake's lists.)
string(REPLACE ";" "," text "${text}")
# Each paragraph on a line of its own, however the README wraps it: a blank line ends one.
string(REGEX REPLACE "\n[ \t]*\n" "<paragraph>" text "${text}")
string(REGEX REPLACE "[ \t]*\n[ \t]*" " " text "${text}")
string(REPLACE "<paragraph>" "\n" text "${text}")
# The promise's paragraph: the one that speaks of an input that cannot be read.
string(REGEX MATCHALL "[^\n]*cannot be read[^\n]*" paragraphs "${text}")
if(NOT paragraphs)
  message(STATUS "${README} makes no promise for an input that cannot be read")
  return()
endif()
foreach(paragraph IN LISTS paragraphs)
  string(FIND "${paragraph}" "${TARGET_NAME}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${README} promises what the program does with an input that cannot be "
      "read, without saying that the ${TARGET_NAME} cannot see one:\n  ${paragraph}")
  endif()
endforeach()
message(STATUS "${README} says where it promises it that the ${TARGET_NAME} cannot see an "
  "unreadable input")
