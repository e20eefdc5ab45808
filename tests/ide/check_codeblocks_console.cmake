# The console command of a Code::Blocks lesson's README, as written, on a fresh install: a new
# HOME (no Code::Blocks settings: a plain codeblocks --build would wait there for ever at its
# first-start dialog) and no display, from a copy of the course in a folder whose path holds a
# blank, "&", brackets and a non-ASCII letter. It must build the program, say so in one line, and
# leave the new HOME without Code::Blocks settings of its own; a second time, with nothing to do,
# too. From a copy in a folder whose path holds a quote, which Code::Blocks takes for its own
# quoting, it must build nothing and say why in one line, with status 1.
#   cmake -DROOT=<course root> -DLESSON=<lesson folder> -DPROGRAM=<program> -DWORK=<scratch>
#         -P check_codeblocks_console.cmake
cmake_minimum_required(VERSION 3.20)

# fail(<words...>): stops the test with the words as its message.
function(fail)
  string(JOIN "" text ${ARGN})
  if(scratch)
    file(REMOVE_RECURSE "${scratch}")
  endif()
  message(FATAL_ERROR "${text}")
endfunction()

# The README's command: the code span after "From a console".
file(READ "${LESSON}/README.md" readme)
string(REGEX REPLACE "\n *" " " readme "${readme}")
if(NOT readme MATCHES "From a console[^`]*`(\\./course codeblocks [^`]+)`")
  fail("${LESSON}/README.md gives no console command "
    "(From a console ... `./course codeblocks ...`)")
endif()
set(command "${CMAKE_MATCH_1}")

file(REMOVE_RECURSE "${WORK}")
file(RELATIVE_PATH folder "${ROOT}" "${LESSON}")
# Where the course itself lies in a folder whose path Code::Blocks cannot build in (a quote, say),
# the copy that must build goes to a scratch folder of the system's, removed at the end.
set(scratch "")
set(good "${WORK}")
if(WORK MATCHES "['\"`$%\\]|\\[\\[")
  execute_process(COMMAND mktemp -d RESULT_VARIABLE status OUTPUT_VARIABLE scratch
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    fail("mktemp -d made no scratch folder (${status})")
  endif()
  set(good "${scratch}")
endif()
# copy_course(<folder>): what ./course reads, and the lesson, where they stand in the course.
function(copy_course course)
  get_filename_component(parent "${course}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(COPY "${ROOT}/course" "${ROOT}/CMakeLists.txt" "${ROOT}/CMakePresets.json" "${ROOT}/cmake"
    "${ROOT}/targets" DESTINATION "${course}")
  file(COPY "${LESSON}" DESTINATION "${parent}" PATTERN "bin" EXCLUDE PATTERN "obj" EXCLUDE
    PATTERN "build" EXCLUDE)
endfunction()
set(course "${good}/Kurs & (ü)/hier")
copy_course("${course}")
file(MAKE_DIRECTORY "${WORK}/home")

# run_readme(<variable> [<course>]): the command, from the course's root, as a student types it.
# (A few seconds on an idle machine, over a minute on one loaded fifteen times over; the first-start
# dialog that nobody sees would wait for ever, which the limit turns into a failure.)
function(run_readme variable)
  set(root "${course}")
  if(ARGN)
    set(root "${ARGN}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      --unset=XAUTHORITY "HOME=${WORK}/home" sh -c "${command}"
    WORKING_DIRECTORY "${root}" INPUT_FILE /dev/null OUTPUT_VARIABLE out ERROR_VARIABLE err
    RESULT_VARIABLE status TIMEOUT 180)
  if(ARGN)
    set(${variable} "${status}" "${out}${err}" PARENT_SCOPE)
    return()
  endif()
  if(NOT status EQUAL 0)
    fail("\"${command}\" failed (${status}):\n${out}${err}")
  endif()
  # (Code::Blocks 20.03 crashes now and then on a loaded machine; the build is made once more,
  # with a line that says so.)
  set(again "codeblocks-build: Code::Blocks crashed, by a fault of its own: building again\n")
  string(REPLACE "${again}" "" err "${err}")
  if(NOT err STREQUAL "" OR NOT out MATCHES "^[^\n]+\n$")
    fail("\"${command}\" said more than one line:\n${out}${err}")
  endif()
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

run_readme(first)
set(built "${course}/${folder}/bin/Debug/${PROGRAM}")
if(NOT EXISTS "${built}")
  fail("\"${command}\" said\n  ${first}but built no ${folder}/bin/Debug/${PROGRAM}")
endif()
execute_process(COMMAND "${built}" OUTPUT_VARIABLE output RESULT_VARIABLE status)
file(READ "${LESSON}/expected/run/stdout" expected)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  fail("the program it built printed:\n${output}(status ${status}), expected:\n${expected}")
endif()
if(EXISTS "${WORK}/home/.config/codeblocks")
  fail("\"${command}\" left Code::Blocks settings in the student's HOME (.config/codeblocks)")
endif()
run_readme(second)

set(quoted "${WORK}/Kurs & (ü)/it's here")
copy_course("${quoted}")
run_readme(refused "${quoted}")
list(GET refused 0 status)
list(GET refused 1 said)
if(NOT status EQUAL 1 OR NOT said MATCHES "^[^\n]+\n$" OR EXISTS "${quoted}/${folder}/bin")
  fail("in ${quoted}, \"${command}\" ended with status ${status} and said\n${said}\n"
    "where it must build nothing and say why in one line, with status 1")
endif()
if(scratch)
  file(REMOVE_RECURSE "${scratch}")
endif()
message(STATUS "\"${command}\", twice on a fresh install:\n  ${first}  ${second}"
  "and in a folder with a quote:\n  ${said}")
