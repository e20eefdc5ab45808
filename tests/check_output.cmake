# Runs one program on one case and compares what it did with what the case expects.
#
#   cmake -DPROGRAM=<program> -DCASE=<case folder> -DWORK=<scratch folder> [-DLESSON=<folder>]
#         [-DEMULATOR=<a|b|c>] [-DEXPECTED_STDOUT=<file>] [-DORACLE=<program>] [-DCONSOLE=ON]
#         [-DPOINTER_SIZE=<n>] [-DINT_SIZE=<n>] [-DCXX_VERSION=<n>] [-DSTDOUT_FILE=<file>]
#         -P check_output.cmake
#
# A case folder holds files named as in CMake's own RunCMake tests:
#   stdin        fed to the program (none: the lesson's sample-session.txt if it has one,
#                else empty input)
#   stdout       expected standard output, byte for byte
#   stdout.cmake instead of stdout, when the output depends on the platform: a script that
#                checks the relations the lesson promises, reading STDOUT (the text) and
#                STDOUT_LINES (its lines, each of which ended in a newline) and calling failure()
#   stderr       expected standard error, byte for byte (none: it must stay empty)
#   exit-code    expected exit status (none: 0)
# EXPECTED_STDOUT names an expected stdout made at configure time; ORACLE names a program,
# built for the same target, whose output is the expected stdout. CONSOLE compares standard
# output as a console shows it: carriage returns dropped, and a missing last newline added.
# STDOUT_FILE checks a recorded output instead of running PROGRAM.
cmake_minimum_required(VERSION 3.20)

set(_failures "")
macro(failure message)
  list(APPEND _failures "${message}")
endmacro()

# Shows a file with its line ends made visible, so that a missing newline or a stray \r shows.
function(show label file)
  file(READ "${file}" text)
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n\n" text "${text}")
  message("---- ${label} ----\n${text}\n---- end of ${label} ----")
endfunction()

# compare(<stream> <expected file> <actual file>): byte for byte, showing both on a difference.
macro(compare stream expected actual)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${expected}" "${actual}"
    RESULT_VARIABLE differs)
  if(differs)
    failure("standard ${stream} differs")
    show("expected ${stream}" "${expected}")
    show("actual ${stream}" "${actual}")
  endif()
endmacro()

string(REPLACE "|" ";" emulator "${EMULATOR}")
file(MAKE_DIRECTORY "${WORK}")
set(input "${CASE}/stdin")
if(NOT EXISTS "${input}" AND LESSON)
  set(input "${LESSON}/sample-session.txt")
endif()
if(NOT EXISTS "${input}")
  set(input "${WORK}/empty-stdin")
  file(WRITE "${input}" "")
endif()

if(STDOUT_FILE)
  # What the program printed was recorded elsewhere (a README's sample output).
  configure_file("${STDOUT_FILE}" "${WORK}/stdout" COPYONLY)
  file(WRITE "${WORK}/stderr" "")
  set(status 0)
else()
  execute_process(COMMAND ${emulator} "${PROGRAM}"
    INPUT_FILE "${input}" OUTPUT_FILE "${WORK}/stdout" ERROR_FILE "${WORK}/stderr"
    RESULT_VARIABLE status TIMEOUT 120)
endif()

# Expected exit status.
set(expected_status 0)
if(EXISTS "${CASE}/exit-code")
  file(STRINGS "${CASE}/exit-code" expected_status LIMIT_COUNT 1)
endif()
if(NOT status STREQUAL expected_status)
  failure("exit status: expected ${expected_status}, got ${status}")
endif()

# Expected standard error.
file(READ "${WORK}/stderr" stderr_text)
if(stderr_text MATCHES "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
  failure("a sanitizer report is in standard error")
endif()
set(expected_stderr "${CASE}/stderr")
if(NOT EXISTS "${expected_stderr}")
  set(expected_stderr "${WORK}/empty-stderr")
  file(WRITE "${expected_stderr}" "")
endif()
compare(error "${expected_stderr}" "${WORK}/stderr")

# Expected standard output.
if(ORACLE)
  set(EXPECTED_STDOUT "${WORK}/expected-stdout")
  execute_process(COMMAND ${emulator} "${ORACLE}" INPUT_FILE "${input}"
    OUTPUT_FILE "${EXPECTED_STDOUT}" RESULT_VARIABLE oracle_status TIMEOUT 120)
  if(NOT oracle_status STREQUAL "0")
    failure("the program that makes the expected output failed: ${oracle_status}")
  endif()
elseif(NOT EXPECTED_STDOUT AND EXISTS "${CASE}/stdout")
  set(EXPECTED_STDOUT "${CASE}/stdout")
endif()
function(as_on_console file)
  file(READ "${file}" text)
  string(REPLACE "\r" "" text "${text}")
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  file(WRITE "${file}" "${text}")
endfunction()
if(EXPECTED_STDOUT AND CONSOLE)
  configure_file("${EXPECTED_STDOUT}" "${WORK}/expected-on-console" COPYONLY)
  set(EXPECTED_STDOUT "${WORK}/expected-on-console")
  as_on_console("${EXPECTED_STDOUT}")
  as_on_console("${WORK}/stdout")
endif()
if(EXPECTED_STDOUT)
  compare(output "${EXPECTED_STDOUT}" "${WORK}/stdout")
elseif(EXISTS "${CASE}/stdout.cmake")
  file(READ "${WORK}/stdout" STDOUT)
  string(REGEX MATCHALL "[^\n]*\n" STDOUT_LINES "${STDOUT}")
  list(TRANSFORM STDOUT_LINES REPLACE "\n$" "")
  list(LENGTH _failures before)
  include("${CASE}/stdout.cmake")
  list(LENGTH _failures after)
  if(NOT before EQUAL after)
    show("actual stdout" "${WORK}/stdout")
  endif()
else()
  message(FATAL_ERROR "case ${CASE} says nothing about standard output")
endif()

if(_failures)
  list(JOIN _failures "\n  " text)
  message(FATAL_ERROR "${PROGRAM}:\n  ${text}")
endif()
