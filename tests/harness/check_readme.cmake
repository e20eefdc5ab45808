# Checks the "Sample Output" block of a lesson's README.md against what the output checker
# expects of the program: the block is taken as the program's standard output, as a console
# shows it (see CONSOLE and STDOUT_FILE in check_output.cmake).
#   cmake -DREADME=<README.md> <the arguments of check_output.cmake> -P check_readme.cmake
cmake_minimum_required(VERSION 3.20)

# The block: the lines between the first fence after the heading and the next fence.
file(READ "${README}" readme)
string(FIND "${readme}" "\n## Sample Output\n" at)
if(at GREATER -1)
  string(SUBSTRING "${readme}" ${at} -1 readme)
  string(FIND "${readme}" "\n```" at)
endif()
if(at GREATER -1)
  string(SUBSTRING "${readme}" ${at} -1 readme)
  string(REGEX MATCH "^\n```[a-z]*\n" fence "${readme}")
  string(LENGTH "${fence}" length)
  string(SUBSTRING "${readme}" ${length} -1 readme)
  string(FIND "${readme}" "```" at)
endif()
if(at EQUAL -1)
  message(FATAL_ERROR "${README} has no \"## Sample Output\" heading with a ``` block after it")
endif()
string(SUBSTRING "${readme}" 0 ${at} block)
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/readme-sample-output" "${block}")

set(STDOUT_FILE "${WORK}/readme-sample-output")
set(CONSOLE ON)
include("${CMAKE_CURRENT_LIST_DIR}/../check_output.cmake")
