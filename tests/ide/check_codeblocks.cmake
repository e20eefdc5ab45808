# Builds a Code::Blocks project with the real Code::Blocks, headless, and runs what it built.
#   cmake -DCODEBLOCKS=<codeblocks> -DPROJECT=<file.cbp> -DWORK=<scratch> -DLEVEL=<17>
#         -DEXPECTED=<expected stdout> -DCONFIG=<prepared default.conf> -DXVFB_RUN=<with-xvfb.sh>
#         -P check_codeblocks.cmake
# First the project's units must be exactly the sources in its folder, and its language level
# the course's (these checks alone need no Code::Blocks). Code::Blocks asks which compiler to use
# on its first start; the prepared configuration, in a throw-away home, answers it (GCC, master
# path /usr) and lets several Code::Blocks run at once (by default a second one, in a test of
# another suite, waits on a dialog saying another instance runs, for ever): the target's own
# (COURSE_CODEBLOCKS_CONFIG, which ./course codeblocks gives it too). It runs on a virtual X
# server of its own (with-xvfb.sh), with no crash handler: a crash would otherwise wait in a
# dialog that nobody sees. Its own logs (codeblocks.log) are shown when a build fails.
cmake_minimum_required(VERSION 3.20)

get_filename_component(folder "${PROJECT}" DIRECTORY)
get_filename_component(name "${PROJECT}" NAME)

file(STRINGS "${PROJECT}" units REGEX "<Unit filename=")
list(TRANSFORM units REPLACE ".*<Unit filename=\"([^\"]+)\".*" "\\1")
list(SORT units)
file(GLOB_RECURSE sources RELATIVE "${folder}" "${folder}/*.cpp" "${folder}/*.h")
list(FILTER sources EXCLUDE REGEX "^(build|bin|obj|expected)/")
list(SORT sources)
if(NOT units STREQUAL sources)
  message(FATAL_ERROR "${name} lists the units\n  ${units}\nbut the folder holds\n  ${sources}")
endif()
file(STRINGS "${PROJECT}" levels REGEX "-std=")
list(TRANSFORM levels REPLACE ".*(-std=[^\"]+)\".*" "\\1")
if(NOT levels STREQUAL "-std=c++${LEVEL}")
  message(FATAL_ERROR "${name} builds with ${levels}; the course is written for -std=c++${LEVEL}")
endif()

if(NOT CODEBLOCKS)
  message(STATUS "no Code::Blocks here: only the unit list was checked")
  return()
endif()
# Code::Blocks runs each command within single quotes: in a folder whose path holds one it cannot
# build, as its lesson's README says (the test is skipped, with the reason).
if(WORK MATCHES "'")
  message(STATUS "skipped: Code::Blocks cannot build in a folder whose path holds a single "
    "quote (${WORK}): only the unit list was checked")
  return()
endif()

# In a path with a letter outside ASCII (a course in "Kurs (ü)"), Code::Blocks 20.03 builds right
# but cannot follow the files: it compiles every unit again on each Build, and warns that it
# cannot resolve libSensor.a, its program's external dependency (the lesson's README says so). The
# project is then built in a scratch folder of an ASCII path, as a student's would be, so that what
# Code::Blocks does there is still held to everything below.
string(REGEX MATCH "[^ -~]" beyond_ascii "${WORK}")
if(beyond_ascii)
  string(SHA1 key "${WORK}")
  set(tmp "$ENV{TMPDIR}")
  if(NOT tmp OR NOT IS_DIRECTORY "${tmp}")
    set(tmp /tmp)
  endif()
  message(STATUS "Code::Blocks cannot follow the files of a project in ${WORK} (a letter outside "
    "ASCII): it is built in ${tmp}/course-codeblocks-${key} instead")
  set(WORK "${tmp}/course-codeblocks-${key}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home/.config/codeblocks")
configure_file("${CONFIG}" "${WORK}/home/.config/codeblocks/default.conf" COPYONLY)
file(COPY "${folder}/" DESTINATION "${WORK}/project" PATTERN "build" EXCLUDE
  PATTERN "bin" EXCLUDE PATTERN "obj" EXCLUDE)

# build(<target>): Code::Blocks builds <target> of the project as a student's Build does (not a
# rebuild); what it printed and logged is in the variable log afterwards, and the variable
# rebuilt is TRUE where a crash had it built again from nothing.
function(build target)
  # No limit of its own: the test's one limit is the suite's (a Code::Blocks that waits for
  # something nobody answers is stopped there, with its Xvfb). Code::Blocks 20.03 itself crashes
  # now and then on a loaded machine, as it starts the compiler (wxTimer::Start from
  # PipedProcess::Launch): with-xvfb.sh sees its crash report and ends it (status 70), and the
  # build is made once more, saying so, up to twice (under a heavy load two crashes in a row were
  # seen); a third fails the test. What a crashed attempt built is removed first (its own output
  # may be lost in the crash, a library built and not said), so that the next builds the target
  # whole and its output says what was built; the crashed attempts' output is kept before it.
  set(crashed "")
  foreach(attempt 1 2 3)
    file(REMOVE "${WORK}/project/codeblocks.log" "${WORK}/project/codeblocks-debug.log")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "HOME=${WORK}/home"
        sh "${XVFB_RUN}" "${CODEBLOCKS}" --no-splash-screen --no-ipc
        --no-crash-handler --log-to-file --debug-log-to-file --build "--target=${target}" "${name}"
      WORKING_DIRECTORY "${WORK}/project" OUTPUT_VARIABLE log ERROR_VARIABLE log
      RESULT_VARIABLE status)
    # (134: Code::Blocks aborted as it ended, a clean build done; seen under a heavy load too.)
    if(NOT status EQUAL 70 AND NOT status EQUAL 134)
      break()
    endif()
    message(STATUS "Code::Blocks crashed building ${target}, by a fault of its own: building again\n${log}")
    string(APPEND crashed "${log}\n---- (Code::Blocks crashed; built again from nothing) ----\n")
    file(REMOVE_RECURSE "${WORK}/project/bin/${target}" "${WORK}/project/obj/${target}")
  endforeach()
  foreach(own codeblocks codeblocks-debug)
    if(EXISTS "${WORK}/project/${own}.log")
      file(READ "${WORK}/project/${own}.log" text)
      string(APPEND log "\n---- ${own}.log ----\n${text}")
    endif()
  endforeach()
  string(REGEX MATCH "[0-9]+ error\\(s\\), [0-9]+ warning\\(s\\)" summary "${log}")
  # (A build with nothing to do prints no count of errors.)
  if(NOT summary AND log MATCHES "Nothing to be done \\(all items are up-to-date\\)")
    set(summary "nothing to be done")
  endif()
  if(NOT status EQUAL 0 OR NOT summary MATCHES "^(0 error\\(s\\), 0 warning\\(s\\)|nothing to be done)" OR NOT EXISTS "${WORK}/project/bin/${target}/${program}")
    message(FATAL_ERROR "Code::Blocks did not build ${target} cleanly (status ${status}, ${summary}):\n${log}")
  endif()
  set(log "${crashed}${log}" PARENT_SCOPE)
  set(summary "${summary}" PARENT_SCOPE)
  if(crashed)
    set(rebuilt TRUE PARENT_SCOPE)
  else()
    set(rebuilt FALSE PARENT_SCOPE)
  endif()
endfunction()

# What each unit includes, from the compiler with the project's include folders: touching a
# header must make Code::Blocks compile again every unit that includes it.
file(STRINGS "${PROJECT}" include_dirs REGEX "<Add directory=")
list(TRANSFORM include_dirs REPLACE ".*<Add directory=\"([^\"]+)\".*" "-I\\1")
set(compiled_units "${units}")
list(FILTER compiled_units INCLUDE REGEX "[.]cpp$")
set(headers "${units}")
list(FILTER headers INCLUDE REGEX "[.]h$")
foreach(unit IN LISTS compiled_units)
  execute_process(COMMAND c++ -std=c++${LEVEL} ${include_dirs} -MM "${unit}" WORKING_DIRECTORY "${folder}"
    OUTPUT_VARIABLE deps RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the compiler could not list what ${unit} includes")
  endif()
  foreach(header IN LISTS headers)
    if(deps MATCHES "(^|[ :])${header}( |\n|$)")
      list(APPEND "includers_${header}" "${unit}")
    endif()
  endforeach()
endforeach()

string(REGEX REPLACE "\\.cbp$" "" program "${name}")
foreach(target Debug Release)
  build(${target})
  set(built "${WORK}/project/bin/${target}/${program}")
  # The library is built apart, as a library, and the program linked with it: not its object.
  if(NOT log MATCHES "ar -r -s bin/${target}/libSensor\\.a" OR NOT log MATCHES "-o bin/${target}/${program} [^\n]*-lSensor")
    message(FATAL_ERROR "Code::Blocks did not build libSensor.a and link ${program} with it (${target}):\n${log}")
  endif()
  execute_process(COMMAND "${built}" OUTPUT_VARIABLE output RESULT_VARIABLE status)
  file(READ "${EXPECTED}" expected)
  if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    message(FATAL_ERROR "the ${target} build printed:\n${output}(status ${status}), expected:\n${expected}")
  endif()
  message(STATUS "${target}: ${summary}, and the program prints what it should")
endforeach()

# Edits, then Build again (Debug): an untouched project compiles nothing; a touched header or
# unit compiles again exactly the units that include it. Code::Blocks compares file times to the
# second, so each edit waits until the second of the last build has passed, as any edit does.
foreach(touched "" ${headers} ${compiled_units})
  set(expected "")
  if(touched MATCHES "[.]h$")
    set(expected ${includers_${touched}})
  elseif(touched)
    set(expected "${touched}")
  endif()
  # A build that crashed and was made again from nothing compiled every unit, which says nothing
  # of what the edit alone compiles: the edit is made again on the project now built, up to twice.
  foreach(edit 1 2 3)
    if(touched)
      execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1.1)
      file(TOUCH "${WORK}/project/${touched}")
    endif()
    build(Debug)
    if(NOT rebuilt)
      break()
    endif()
    message(STATUS "the edit of ${touched} is made again: Code::Blocks crashed and built Debug from nothing")
  endforeach()
  if(rebuilt)
    message(FATAL_ERROR "Code::Blocks crashed at each of three builds after an edit of ${touched}:\n${log}")
  endif()
  # Each unit as Code::Blocks names it to the compiler: in double quotes where its path holds a
  # blank, the whole path; then relative to the project (the folder's path taken literally, not as
  # a pattern: it may hold brackets).
  string(REGEX MATCHALL " -c (\"[^\"\n]+\"|[^ \n]+)" compiled "${log}")
  list(TRANSFORM compiled REPLACE "^ -c \"?" "")
  list(TRANSFORM compiled REPLACE "\"$" "")
  set(relative "")
  foreach(unit IN LISTS compiled)
    string(FIND "${unit}" "${WORK}/project/" at)
    if(at EQUAL 0)
      string(LENGTH "${WORK}/project/" length)
      string(SUBSTRING "${unit}" ${length} -1 unit)
    endif()
    list(APPEND relative "${unit}")
  endforeach()
  set(compiled "${relative}")
  list(REMOVE_DUPLICATES compiled)
  list(SORT compiled)
  list(SORT expected)
  if(NOT compiled STREQUAL expected)
    if(NOT touched)
      set(touched "nothing")
    endif()
    message(FATAL_ERROR "touched ${touched}, Code::Blocks compiled [${compiled}] where [${expected}] include it:\n${log}")
  endif()
endforeach()
message(STATUS "a touched header or unit compiles again exactly the units that include it")
