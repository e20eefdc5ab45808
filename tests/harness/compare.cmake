# Judging what a program did on a case (run.cmake ran it) against what the case expects. A case
# folder holds files named as in CMake's own RunCMake tests:
#   stdin          fed to the program (none: the lesson's sample-session.txt if it has one,
#                  else empty input)
#   <file>.in      instead of stdin, stdout or stderr: that file with each @TARGET_...@
#                  replaced by the fact of the target (see target.cmake.in), for a case whose
#                  numbers are the target's (the range of int)
#   stdout         expected standard output, byte for byte (stdout.in, stdout.cpp and
#                  stdout+stderr state it otherwise: see case_expected_stdout() in run.cmake)
#   stdout.cmake   instead of stdout, when the output depends on the platform: a script that
#                  checks the relations the lesson promises
#   stderr         expected standard error, byte for byte (none: it must stay empty)
#   stderr.cmake   instead of stderr: a script
#   exit-code      expected exit status (none: 0)
#   stdin-from     how standard input is attached, as attach.sh names it (none: file)
#   stdout-to      how standard output is attached, as attach.sh names it (none: file)
#   command        instead of running the program: a command of the lesson README's "Try this"
#                  (./course run <program> <target>), run as written in that target's suite
#                  (check_try.cmake); the README's commands and these files must agree
# A case's script reads STDOUT (and STDOUT_LINES, its lines without their newlines) or STDERR,
# PROGRAM_NAME, and the facts of the target (TARGET_POINTER_SIZE, TARGET_INT_SIZE, ...; see
# target.cmake.in). It reports what is wrong by appending a message to CASE_FAILED:
#   list(APPEND CASE_FAILED "expected 8 lines")
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/run.cmake")

set(CASE_FAILED "")


# case_show(<label> <file>): the file with its line ends made visible, so that a missing newline
# or a stray \r shows.
function(case_show label file)
  case_read_exact(text "${file}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n\n" text "${text}")
  message("---- ${label} ----\n${text}\n---- end of ${label} ----")
endfunction()

# case_compare(<stream> <expected file> <actual file>): byte for byte, both shown on a difference.
function(case_compare stream expected actual)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${expected}" "${actual}"
    RESULT_VARIABLE differs)
  if(differs)
    case_show("expected ${stream}" "${expected}")
    case_show("actual ${stream}" "${actual}")
    set(CASE_FAILED ${CASE_FAILED} "standard ${stream} differs" PARENT_SCOPE)
  endif()
endfunction()

# case_script(<stream> <script> <work>): the case's own script judges the stream's text.
macro(case_script stream script work)
  list(LENGTH CASE_FAILED _case_before)
  case_read_exact(_case_text "${work}/${stream}")
  if("${stream}" STREQUAL "stdout")
    set(STDOUT "${_case_text}")
    string(REGEX MATCHALL "[^\n]*\n" STDOUT_LINES "${STDOUT}")
    list(TRANSFORM STDOUT_LINES REPLACE "\n$" "")
  else()
    set(STDERR "${_case_text}")
  endif()
  include("${script}")
  list(LENGTH CASE_FAILED _case_after)
  if(NOT _case_before EQUAL _case_after)
    case_show("actual ${stream}" "${work}/${stream}")
  endif()
endmacro()

# case_as_on_console(<file>): the text as a console shows it: carriage returns dropped, and a
# missing last newline added (a README's sample output is what a student saw).
function(case_as_on_console file)
  case_read_exact(text "${file}")
  string(REPLACE "\r" "" text "${text}")
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  file(WRITE "${file}" "${text}")
endfunction()

# case_judge(<case> <work> <status> <expected stdout file or ""> [CONSOLE])
# Holds <work>/stdout, <work>/stderr and <status> against the case, adding to CASE_FAILED.
# CONSOLE compares standard output as a console shows it (case_as_on_console()).
macro(case_judge case work status expected)
  cmake_parse_arguments(_case "CONSOLE" "" "" ${ARGN})
  # The case's scripts run in this scope: every name of this macro's own starts with _case_.
  set(_case_expected_file "${expected}")
  set(_case_status 0)
  if(EXISTS "${case}/exit-code")
    file(STRINGS "${case}/exit-code" _case_status LIMIT_COUNT 1)
  endif()
  if(NOT "${status}" STREQUAL "${_case_status}")
    list(APPEND CASE_FAILED "exit status: expected ${_case_status}, got ${status}")
  endif()

  file(READ "${work}/stderr" _case_stderr)
  if(_case_stderr MATCHES "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
    list(APPEND CASE_FAILED "a sanitizer report is in standard error")
  endif()
  if(EXISTS "${case}/stderr.cmake")
    case_script(stderr "${case}/stderr.cmake" "${work}")
  elseif(EXISTS "${case}/stderr.in")
    case_configure("${case}/stderr.in" "${work}/expected-stderr")
    case_compare(error "${work}/expected-stderr" "${work}/stderr")
  elseif(EXISTS "${case}/stderr")
    case_compare(error "${case}/stderr" "${work}/stderr")
  else()
    file(WRITE "${work}/empty-stderr" "")
    case_compare(error "${work}/empty-stderr" "${work}/stderr")
  endif()

  case_attachment(_case_stdout "${case}" stdout)
  if(NOT _case_stdout STREQUAL "file")
    # Standard output went to a device or a pipe, not to a file: there is nothing to compare.
  elseif(_case_expected_file)
    set(_case_expected "${_case_expected_file}")
    if(_case_CONSOLE)
      set(_case_expected "${work}/expected-on-console")
      configure_file("${expected}" "${_case_expected}" COPYONLY)
      case_as_on_console("${_case_expected}")
      case_as_on_console("${work}/stdout")
    endif()
    case_compare(output "${_case_expected}" "${work}/stdout")
  elseif(EXISTS "${case}/stdout.cmake")
    case_script(stdout "${case}/stdout.cmake" "${work}")
  else()
    message(FATAL_ERROR "the case ${case} says nothing about standard output")
  endif()
endmacro()

# case_verdict(<what>): fails the test, naming <what>, if anything was found wrong.
function(case_verdict what)
  if(CASE_FAILED)
    list(JOIN CASE_FAILED "\n  " text)
    message(FATAL_ERROR "${what}:\n  ${text}")
  endif()
endfunction()
