# The tour of the course: every program in course order, each under the name of its lesson and
# the line of its README that says what to look for, all on standard output.
#   cmake -DLESSONS=<tour-lessons.cmake> -P run-tour.cmake
# LESSONS, written by cmake/Tour.cmake from the lesson records, sets TOUR_ROOT, TOUR_EMULATOR (runs
# a program of another target), TOUR_NO_SESSION (what to say of a silent program without a
# debugger session), and TOUR_PROGRAMS with each program's TOUR_FOLDER_<program>,
# TOUR_FILE_<program>, TOUR_README_<program>, TOUR_LOOK_FOR_<program> (its README's "look for"
# line), TOUR_SAMPLE_<program> (its sample session), TOUR_HAS_SESSION_<program> (its <program>.gdb)
# with TOUR_SESSION_<program> (the command that runs it, where this target has a debugger) and
# TOUR_WALK_<program> (its memory-walk.py). Each is empty where the lesson has none.
cmake_minimum_required(VERSION 3.20)
include("${LESSONS}")

# say(<text>): a line of the tour's own, on standard output with the programs' (message() would
# write it to standard error, and "tour > tour.txt" would lose it).
function(say text)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${text}")
endfunction()

# common_length(<variable> <a> <b>): how many characters <a> and <b> have alike from the start.
function(common_length variable a b)
  string(LENGTH "${a}" low)
  string(LENGTH "${b}" length)
  if(length LESS low)
    set(low ${length})
  endif()
  set(found 0)
  # The longest alike start, by halving: the two agree up to `found` and differ before `low`.
  while(found LESS low)
    math(EXPR middle "(${found} + ${low} + 1) / 2")
    string(SUBSTRING "${a}" 0 ${middle} head_a)
    string(SUBSTRING "${b}" 0 ${middle} head_b)
    if(head_a STREQUAL head_b)
      set(found ${middle})
    else()
      math(EXPR low "${middle} - 1")
    endif()
  endwhile()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# typed(<program> <session file>): runs the program on its sample session and shows the
# conversation as a terminal would have echoed it: each typed line after the prompt it answers.
# A run on the first k lines of the session stops where the program waits for line k + 1, so the
# output both runs have alike is what came before that prompt's answer. (Hence a run for each
# line: one run cannot show where the program waited. A board's runner passes the input on as it
# comes (targets/shared/host/framed_runner.py), so from here a program blocked on a read looks
# like one still at work, and a pause in its output is a guess that a loaded machine gets wrong.)
function(typed program session)
  file(STRINGS "${session}" lines)
  list(LENGTH lines count)
  set(outputs "")
  set(status 0)
  foreach(k RANGE ${count})
    set(input "")
    if(k GREATER 0)
      math(EXPR last "${k} - 1")
      foreach(i RANGE ${last})
        list(GET lines ${i} line)
        string(APPEND input "${line}\n")
      endforeach()
    endif()
    file(WRITE "${TOUR_WORK}/typed-input" "${input}")
    execute_process(COMMAND ${TOUR_EMULATOR} "${program}" INPUT_FILE "${TOUR_WORK}/typed-input"
      OUTPUT_VARIABLE output_${k} ERROR_VARIABLE errors_${k} RESULT_VARIABLE status TIMEOUT 120)
    if(NOT status STREQUAL "0")
      break()
    endif()
  endforeach()
  if(NOT status STREQUAL "0")
    set(TOUR_STATUS "${status}" PARENT_SCOPE)
    return()
  endif()
  set(shown "")
  set(at 0)
  foreach(k RANGE 1 ${count})
    math(EXPR before "${k} - 1")
    common_length(length "${output_${before}}" "${output_${k}}")
    math(EXPR piece "${length} - ${at}")
    string(SUBSTRING "${output_${count}}" ${at} ${piece} text)
    list(GET lines ${before} line)
    string(APPEND shown "${text}${line}\n")
    set(at ${length})
  endforeach()
  string(SUBSTRING "${output_${count}}" ${at} -1 rest)
  string(APPEND shown "${rest}")
  # A console shows a carriage return before a newline as nothing.
  string(REPLACE "\r\n" "\n" shown "${shown}")
  string(REGEX REPLACE "\n$" "" shown "${shown}")
  say("${shown}")
  set(TOUR_STATUS 0 PARENT_SCOPE)
endfunction()

get_filename_component(TOUR_WORK "${LESSONS}" DIRECTORY)
list(LENGTH TOUR_PROGRAMS count)
say("")
say("======== The tour of the course: ${count} lessons, in course order ========")

# Every program or debugger session that fails is named at the end, and the tour fails with it.
set(failures "")

foreach(name IN LISTS TOUR_PROGRAMS)
  set(lesson "${TOUR_FOLDER_${name}}")
  set(program "${TOUR_FILE_${name}}")
  file(RELATIVE_PATH folder "${TOUR_ROOT}" "${lesson}")
  say("")
  say("==== ${folder}: ${name} ====")
  if(TOUR_LOOK_FOR_${name})
    say("${TOUR_LOOK_FOR_${name}}")
  else()
    # A lesson's README says what to look for: without that line the student is shown output
    # with nothing to read it by.
    set(readme "${folder}/README.md")
    if(NOT TOUR_README_${name})
      set(readme "${folder}/README.md, which is missing,")
    endif()
    set(lacking "${readme} has no line that starts \"Look for \" or \"Look at \", which the tour shows here")
    say("(${lacking})")
    list(APPEND failures "${lacking}")
  endif()
  say("")

  if(TOUR_SAMPLE_${name})
    file(RELATIVE_PATH sample "${TOUR_ROOT}" "${TOUR_SAMPLE_${name}}")
    say("(typing in ${sample})")
    typed("${program}" "${TOUR_SAMPLE_${name}}")
    set(status "${TOUR_STATUS}")
  else()
    execute_process(COMMAND ${TOUR_EMULATOR} "${program}" OUTPUT_VARIABLE output
      RESULT_VARIABLE status TIMEOUT 120)
    # A program whose last line has no newline (uart-bytes) still ends its line here, so that
    # the tour's next line starts a line of its own; the program's output is left as it is.
    if(NOT output STREQUAL "")
      string(REGEX REPLACE "\n$" "" output "${output}")
      say("${output}")
    endif()
  endif()
  if(NOT status STREQUAL "0")
    say("(${name} ended with status ${status})")
    list(APPEND failures "${name} ended with status ${status}")
  endif()

  if(TOUR_HAS_SESSION_${name})
    if(TOUR_SESSION_${name})
      say("(${name} prints nothing; its memory, seen through ${folder}/${name}.gdb:)")
      # What gdb says on standard error is shown only if the session fails.
      execute_process(COMMAND ${TOUR_SESSION_${name}} ERROR_VARIABLE errors
        RESULT_VARIABLE status TIMEOUT 120)
      if(NOT status STREQUAL "0")
        say("${errors}")
        list(APPEND failures "${name}'s debugger session (${name}.gdb) ended with status ${status}")
      endif()
    else()
      say("(${name} prints nothing; ${TOUR_NO_SESSION})")
    endif()
  endif()
  # A lesson with memory to show has a walk: the same program stepped through line by line.
  if(TOUR_WALK_${name})
    say("(step through ${name} line by line, its memory drawn at every step: ./course walk ${name}, which opens its page, build/default/walks/${name}.html)")
  endif()
endforeach()
say("")
if(failures)
  list(LENGTH failures count)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "The tour failed in ${count} place(s):\n  ${failures}")
endif()
say("======== The tour has shown every lesson ========")
