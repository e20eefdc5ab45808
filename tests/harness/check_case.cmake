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
#   stderr.cmake instead of stderr: a script that checks STDERR and calls failure()
#   stdout+stderr instead of stdout and stderr: both streams written to one file, as a console
#                or "program > log 2>&1" gets them, in the order they were written
#   exit-code    expected exit status (none: 0)
#   stdin-from   how standard input is attached, as attach.sh names it (none: file)
#   stdout-to    how standard output is attached, as attach.sh names it (none: file)
# Scripts also see PROGRAM_NAME, the program's name.
# EXPECTED_STDOUT names an expected stdout made at configure time; ORACLE names a program,
# built for the same target, whose output is the expected stdout. CONSOLE compares standard
# output as a console shows it: carriage returns dropped, and a missing last newline added.
# STDOUT_FILE checks a recorded output instead of running PROGRAM.
cmake_minimum_required(VERSION 3.20)

set(_failures "")
macro(failure message)
  list(APPEND _failures "${message}")
endmacro()

# read_exact(<variable> <file>): the file's text with every carriage return kept. CMake's own
# reads (file(READ), execute_process) turn each CR LF into LF and would hide the very carriage
# returns the cases are about; the file's bytes in hexadecimal tell which newlines had one.
function(read_exact variable file)
  file(READ "${file}" text)
  file(READ "${file}" hex HEX)
  # One blank after each byte's two digits keeps every match on a byte's boundary.
  string(REGEX REPLACE "(..)" "\\1 " hex "${hex}")
  string(REGEX MATCHALL "(0d )?0a " ends "${hex}")
  set(exact "")
  foreach(end IN LISTS ends)
    string(FIND "${text}" "\n" at)
    string(SUBSTRING "${text}" 0 ${at} piece)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${text}" ${at} -1 text)
    if(end STREQUAL "0a ")
      string(APPEND exact "${piece}\n")
    else()
      string(APPEND exact "${piece}\r\n")
    endif()
  endforeach()
  string(APPEND exact "${text}")
  # A last line that ends in a carriage return, with no newline after it, lost that too.
  if(hex MATCHES "0d $")
    string(APPEND exact "\r")
  endif()
  set(${variable} "${exact}" PARENT_SCOPE)
endfunction()

# Shows a file with its line ends made visible, so that a missing newline or a stray \r shows.
function(show label file)
  read_exact(text "${file}")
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

get_filename_component(PROGRAM_NAME "${PROGRAM}" NAME_WE)
set(attach_stdin file)
set(attach_stdout file)
if(EXISTS "${CASE}/stdin-from")
  file(STRINGS "${CASE}/stdin-from" attach_stdin LIMIT_COUNT 1)
endif()
if(EXISTS "${CASE}/stdout-to")
  file(STRINGS "${CASE}/stdout-to" attach_stdout LIMIT_COUNT 1)
endif()
set(error_file "${WORK}/stderr")
if(EXISTS "${CASE}/stdout+stderr")
  set(error_file "${WORK}/stdout")
endif()
file(REMOVE "${WORK}/stdout" "${WORK}/stderr")

if(STDOUT_FILE)
  # What the program printed was recorded elsewhere (a README's sample output).
  configure_file("${STDOUT_FILE}" "${WORK}/stdout" COPYONLY)
  file(WRITE "${WORK}/stderr" "")
  set(status 0)
elseif(NOT attach_stdin STREQUAL "file" OR NOT attach_stdout STREQUAL "file")
  # Streams a shell attaches (a full device, a closed stream, a dead pipe): attach.sh does it.
  file(WRITE "${WORK}/stdout" "")
  execute_process(COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/attach.sh" "${attach_stdin}" "${attach_stdout}"
      "${input}" "${WORK}/stdout" "${WORK}/stderr" ${emulator} "${PROGRAM}"
    RESULT_VARIABLE status TIMEOUT 120)
else()
  # With stdout+stderr, both streams go to one file: CMake then writes both into it.
  execute_process(COMMAND ${emulator} "${PROGRAM}"
    INPUT_FILE "${input}" OUTPUT_FILE "${WORK}/stdout" ERROR_FILE "${error_file}"
    RESULT_VARIABLE status TIMEOUT 120)
  if(EXISTS "${CASE}/stdout+stderr")
    file(WRITE "${WORK}/stderr" "")
  endif()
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
read_exact(stderr_text "${WORK}/stderr")
if(stderr_text MATCHES "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
  failure("a sanitizer report is in standard error")
endif()
# check_with(<stream> <script>): a case's own script judges the stream's text.
macro(check_with stream script)
  list(LENGTH _failures before)
  include("${script}")
  list(LENGTH _failures after)
  if(NOT before EQUAL after)
    show("actual ${stream}" "${WORK}/${stream}")
  endif()
endmacro()
set(expected_stderr "${CASE}/stderr")
if(EXISTS "${CASE}/stderr.cmake")
  set(STDERR "${stderr_text}")
  check_with(stderr "${CASE}/stderr.cmake")
else()
  if(NOT EXISTS "${expected_stderr}")
    set(expected_stderr "${WORK}/empty-stderr")
    file(WRITE "${expected_stderr}" "")
  endif()
  compare(error "${expected_stderr}" "${WORK}/stderr")
endif()

# Expected standard output.
if(ORACLE)
  set(EXPECTED_STDOUT "${WORK}/expected-stdout")
  execute_process(COMMAND ${emulator} "${ORACLE}" INPUT_FILE "${input}"
    OUTPUT_FILE "${EXPECTED_STDOUT}" RESULT_VARIABLE oracle_status TIMEOUT 120)
  if(NOT oracle_status STREQUAL "0")
    failure("the program that makes the expected output failed: ${oracle_status}")
  endif()
elseif(NOT EXPECTED_STDOUT AND EXISTS "${CASE}/stdout+stderr")
  set(EXPECTED_STDOUT "${CASE}/stdout+stderr")
elseif(NOT EXPECTED_STDOUT AND EXISTS "${CASE}/stdout")
  set(EXPECTED_STDOUT "${CASE}/stdout")
endif()
function(as_on_console file)
  read_exact(text "${file}")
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
if(NOT attach_stdout STREQUAL "file")
  # Standard output went to a device or a pipe, not to a file: there is nothing to compare.
elseif(EXPECTED_STDOUT)
  compare(output "${EXPECTED_STDOUT}" "${WORK}/stdout")
elseif(EXISTS "${CASE}/stdout.cmake")
  read_exact(STDOUT "${WORK}/stdout")
  string(REGEX MATCHALL "[^\n]*\n" STDOUT_LINES "${STDOUT}")
  list(TRANSFORM STDOUT_LINES REPLACE "\n$" "")
  check_with(stdout "${CASE}/stdout.cmake")
else()
  message(FATAL_ERROR "case ${CASE} says nothing about standard output")
endif()

if(_failures)
  list(JOIN _failures "\n  " text)
  message(FATAL_ERROR "${PROGRAM}:\n  ${text}")
endif()
