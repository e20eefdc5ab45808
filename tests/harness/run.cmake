# Running a program on a case. What the program did lands in <work>: stdout, stderr and its
# status; judging it is compare.cmake's part.
include_guard(GLOBAL)

# case_input(<variable> <case> <lesson> <work>): the file fed to standard input: the case's
# stdin, else the lesson's sample-session.txt, else an empty file.
function(case_input variable case lesson work)
  set(input "${case}/stdin")
  if(NOT EXISTS "${input}" AND lesson)
    set(input "${lesson}/sample-session.txt")
  endif()
  if(NOT EXISTS "${input}")
    set(input "${work}/empty-stdin")
    file(WRITE "${input}" "")
  endif()
  set(${variable} "${input}" PARENT_SCOPE)
endfunction()

# case_attachment(<variable> <case> <stream>): how the case attaches stdin or stdout (the first
# line of its stdin-from or stdout-to file, as attach.sh names the kinds), or "file".
function(case_attachment variable case stream)
  set(kind file)
  set(name stdin-from)
  if(stream STREQUAL "stdout")
    set(name stdout-to)
  endif()
  if(EXISTS "${case}/${name}")
    file(STRINGS "${case}/${name}" kind LIMIT_COUNT 1)
  endif()
  set(${variable} "${kind}" PARENT_SCOPE)
endfunction()

# case_run(<program> <case> <lesson> <work> <runner...>): runs <program> (through <runner>, an
# emulator or memcheck, if given) on the case and writes <work>/stdout and <work>/stderr. A case
# with stdout+stderr gets both streams in <work>/stdout, in the order they were written, and an
# empty <work>/stderr. Sets CASE_STATUS to the program's exit status (or CMake's reason, such as
# a timeout).
function(case_run program case lesson work)
  set(runner ${ARGN})
  file(MAKE_DIRECTORY "${work}")
  file(REMOVE "${work}/stdout" "${work}/stderr")
  case_input(input "${case}" "${lesson}" "${work}")
  case_attachment(stdin "${case}" stdin)
  case_attachment(stdout "${case}" stdout)
  if(NOT stdin STREQUAL "file" OR NOT stdout STREQUAL "file")
    # Streams that a shell attaches (a folder, a closed stream, a full device, a dead pipe).
    file(WRITE "${work}/stdout" "")
    execute_process(COMMAND sh "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/attach.sh" "${stdin}" "${stdout}"
        "${input}" "${work}/stdout" "${work}/stderr" ${runner} "${program}"
      RESULT_VARIABLE status TIMEOUT 120)
  elseif(EXISTS "${case}/stdout+stderr")
    # One file named for both streams: CMake writes both into it.
    execute_process(COMMAND ${runner} "${program}" INPUT_FILE "${input}"
      OUTPUT_FILE "${work}/stdout" ERROR_FILE "${work}/stdout" RESULT_VARIABLE status TIMEOUT 120)
    file(WRITE "${work}/stderr" "")
  else()
    execute_process(COMMAND ${runner} "${program}" INPUT_FILE "${input}"
      OUTPUT_FILE "${work}/stdout" ERROR_FILE "${work}/stderr" RESULT_VARIABLE status TIMEOUT 120)
  endif()
  set(CASE_STATUS "${status}" PARENT_SCOPE)
endfunction()

# case_expected_stdout(<variable> <case> <lesson> <work> [PROGRAM <expected-output program>]
#                      [RUNNER <runner...>])
# The file that holds the standard output the case expects, or "" when the case checks it with a
# script (stdout.cmake) or attaches it elsewhere. In order of precedence:
#   stdout.cpp     the output of PROGRAM, built from it for the same target, on the case's input
#   stdout.in      the file with @TARGET_...@ replaced by the facts of the target
#   stdout+stderr  both streams as one
#   stdout         as it stands
function(case_expected_stdout variable case lesson work)
  cmake_parse_arguments(arg "" "PROGRAM" "RUNNER" ${ARGN})
  set(expected "")
  case_attachment(stdout "${case}" stdout)
  if(NOT stdout STREQUAL "file")
  elseif(EXISTS "${case}/stdout.cpp")
    set(expected "${work}/expected-stdout")
    case_input(input "${case}" "${lesson}" "${work}")
    execute_process(COMMAND ${arg_RUNNER} "${arg_PROGRAM}" INPUT_FILE "${input}"
      OUTPUT_FILE "${expected}" RESULT_VARIABLE status TIMEOUT 120)
    if(NOT status STREQUAL "0")
      message(FATAL_ERROR "the expected-output program ${arg_PROGRAM} failed: ${status}")
    endif()
  elseif(EXISTS "${case}/stdout.in")
    set(expected "${work}/expected-stdout")
    configure_file("${case}/stdout.in" "${expected}" @ONLY)
  elseif(EXISTS "${case}/stdout+stderr")
    set(expected "${case}/stdout+stderr")
  elseif(EXISTS "${case}/stdout")
    set(expected "${case}/stdout")
  endif()
  set(${variable} "${expected}" PARENT_SCOPE)
endfunction()
