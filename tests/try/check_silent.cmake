# A program that prints nothing, run as a student first meets it (./course run <program>), must
# say so, and name the commands that show its memory; every other program must say nothing
# beside its own output (<build folder>/run <program>, what ./course run ends with).
#   cmake -DROOT=<course root> -DBUILD=<build folder> -DPRESET=<this build's target>
#         -DPROGRAM=<program> -DPRINTS_NOTHING=ON|OFF -DSESSION=<its gdb session, or "">
#         -DWALK=<its memory walk, or ""> -DWORK=<scratch> -P check_silent.cmake
# (what its lesson's record says). Each command the note names must work: a gdb session of this
# build is run (from the course's root, as a student copies it), one of another build must be
# the lesson's (SESSION), and a walk must be the lesson's (WALK) on a target that has it.
cmake_minimum_required(VERSION 3.20)

# fail(<words...>): stops the test with the words as its message.
function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

file(MAKE_DIRECTORY "${WORK}")
set(command "./course" run "${PROGRAM}")
if(NOT PRESET STREQUAL "default")
  list(APPEND command "${PRESET}")
endif()
if(NOT PRINTS_NOTHING)
  set(command "${BUILD}/run" "${PROGRAM}")
endif()
list(JOIN command " " shown)
execute_process(COMMAND ${command} WORKING_DIRECTORY "${ROOT}" INPUT_FILE /dev/null
  OUTPUT_FILE "${WORK}/stdout" ERROR_VARIABLE said RESULT_VARIABLE status TIMEOUT 600)
if(NOT status EQUAL 0)
  fail("${shown} ended with status ${status}:\n${said}")
endif()
if(NOT PRINTS_NOTHING)
  if(NOT said STREQUAL "")
    fail("${shown} said more than its program prints, on standard error:\n${said}")
  endif()
  message(STATUS "${shown} says nothing beside what ${PROGRAM} prints")
  return()
endif()

file(SIZE "${WORK}/stdout" printed)
if(NOT printed EQUAL 0)
  fail("${shown} printed something on standard output, where ${PROGRAM} prints nothing")
endif()
string(REGEX MATCHALL "[^\n]*\n" lines "${said}")
list(TRANSFORM lines REPLACE "\n$" "")
list(GET lines 0 first)
if(NOT first MATCHES "^${PROGRAM} prints nothing")
  fail("${shown} did not say that ${PROGRAM} prints nothing; it said:\n${said}")
endif()

set(commands 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^  (.+)$")
    continue()
  endif()
  set(named "${CMAKE_MATCH_1}")
  math(EXPR commands "${commands} + 1")
  if(named MATCHES "^cmake --build --preset ([^ ]+) --target gdb-${PROGRAM}$")
    if(CMAKE_MATCH_1 STREQUAL PRESET)
      separate_arguments(session UNIX_COMMAND "${named}")
      execute_process(COMMAND ${session} WORKING_DIRECTORY "${ROOT}" OUTPUT_VARIABLE out
        ERROR_VARIABLE out RESULT_VARIABLE status TIMEOUT 300)
      if(NOT status EQUAL 0)
        fail("the note names \"${named}\", which failed (${status}):\n${out}")
      endif()
    elseif(NOT SESSION)
      fail("the note names \"${named}\", but the lesson has no gdb session (${PROGRAM}.gdb)")
    endif()
  elseif(named MATCHES "^\\./course walk ${PROGRAM}( ([^ ]+))?$")
    if(NOT WALK)
      fail("the note names \"${named}\", but the lesson has no memory walk (memory-walk.py)")
    endif()
    if(CMAKE_MATCH_2 AND NOT CMAKE_MATCH_2 STREQUAL PRESET)
      fail("the note names \"${named}\", the walk of another target than this build's ${PRESET}")
    endif()
  else()
    fail("the note names \"${named}\", which is no command this test knows "
      "(a gdb session or a walk)")
  endif()
endforeach()
if(commands EQUAL 0)
  fail("${shown} said that ${PROGRAM} prints nothing, but named no command that shows its "
    "memory:\n${said}")
endif()
message(STATUS "${shown} says that ${PROGRAM} prints nothing, and names ${commands} commands "
  "that work:\n${said}")
