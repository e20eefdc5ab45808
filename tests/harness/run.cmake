# Running a program on a case. What the program did lands in <work>: stdout, stderr and its
# status; judging it is compare.cmake's part.
include_guard(GLOBAL)

# case_read_exact(<variable> <file>): the file's text with every carriage return kept. CMake's
# own reads (file(READ), execute_process) turn each CR LF into LF, and would hide the very
# carriage returns the cases are about; the file's bytes in hexadecimal tell which newlines had
# one.
function(case_read_exact variable file)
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

# case_as_written(<file>): on a target whose C library writes its streams in text mode (Windows:
# every "\n" a program writes reaches the file as "\r\n"), turns the file back into the bytes the
# program wrote, so that one case serves every target. A newline without the carriage return that
# text mode puts before it means the file was not written that way: that fails.
function(case_as_written file)
  if(NOT TARGET_NEWLINE STREQUAL "CRLF")
    return()
  endif()
  case_read_exact(text "${file}")
  string(REPLACE "\r\n" "" bare "${text}")
  if(bare MATCHES "\n")
    message(FATAL_ERROR "${file} has a newline without the carriage return the target's text mode adds")
  endif()
  string(REPLACE "\r\n" "\n" text "${text}")
  file(WRITE "${file}" "${text}")
endfunction()

# case_configure(<file.in> <file>): <file.in> with each @TARGET_...@ replaced by that fact of the
# target, every byte else kept (configure_file() would turn CR LF into LF).
function(case_configure in out)
  case_read_exact(text "${in}")
  string(CONFIGURE "${text}" text @ONLY)
  file(WRITE "${out}" "${text}")
endfunction()

# case_input(<variable> <case> <lesson> <work>): the file fed to standard input: the case's
# stdin (or stdin.in, made for the target), else the lesson's sample-session.txt, else an empty
# file.
function(case_input variable case lesson work)
  set(input "${case}/stdin")
  if(EXISTS "${case}/stdin.in")
    set(input "${work}/stdin")
    case_configure("${case}/stdin.in" "${input}")
  endif()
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
  case_as_written("${work}/stdout")
  case_as_written("${work}/stderr")
  set(CASE_STATUS "${status}" PARENT_SCOPE)
endfunction()

# case_expected_stdout(<variable> <case> <lesson> <work> [PROGRAM <expected-output program>]
#                      [RUNNER <runner...>])
# The file that holds the standard output the case expects, or "" when the case checks it with a
# script (stdout.cmake) or attaches it elsewhere. In order of precedence:
#   stdout.cpp     the output of PROGRAM, built from it for the same target, on the case's input
#   stdout.in      the file made for the target (case_configure())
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
    case_as_written("${expected}")
  elseif(EXISTS "${case}/stdout.in")
    set(expected "${work}/expected-stdout")
    case_configure("${case}/stdout.in" "${expected}")
  elseif(EXISTS "${case}/stdout+stderr")
    set(expected "${case}/stdout+stderr")
  elseif(EXISTS "${case}/stdout")
    set(expected "${case}/stdout")
  endif()
  set(${variable} "${expected}" PARENT_SCOPE)
endfunction()
