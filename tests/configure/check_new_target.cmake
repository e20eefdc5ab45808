# Adds a target to a copy of the course exactly as docs/adding-a-target.md says: a copy of another
# target's folder in targets/, whose target.cmake alone is edited. Then everything must come
# with it: ./course knows its suite, its packages and its settings, its presets are written
# anew from the folders (as ./course does before it configures) and configure, the docs' table
# of targets is written anew with its row, and the build has its output tests, its tour and its
# footprint. Then each way a target.cmake or a toolchain file
# may be wrong (a table of cases) must stop both the configure step and ./course's reading of
# the settings, naming the file and the line.
#   cmake -DSOURCE=<course> -DWORK=<folder> -DNINJA=<ninja> -P check_new_target.cmake
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/copy_course.cmake")
set(course "${WORK}/course")
set(wrong "")

# The new target: a copy of the folder of a target whose programs run on this machine as they are
# (a toolchain file of its own, no runner), with a name, a build type and a footprint of its own,
# said in its target.cmake alone.
# Of those, one whose packages this machine has: ./course test installs no other target's.
include("${course}/cmake/Target.cmake")
course_targets(targets)
set(model "")
set(lacking "")
foreach(candidate IN LISTS targets)
  if(NOT model AND EXISTS "${course}/targets/${candidate}/toolchain.cmake")
    course_target_facts("${course}/targets/${candidate}" fact_ NAMES)
    if(NOT fact_COURSE_RUNNER)
      course_missing_packages(missing "${course}/targets/${candidate}")
      list(TRANSFORM missing REPLACE ":.*" "")
      if(missing)
        list(JOIN missing " " missing)
        list(APPEND lacking "${candidate} (${missing})")
      else()
        set(model ${candidate})
      endif()
    endif()
  endif()
endforeach()
if(NOT model AND lacking)
  list(JOIN lacking ", " lacking)
  message("skipped: no target to copy has its packages here: ${lacking}; ./course test-<target> "
    "installs them")
  return()
elseif(NOT model)
  message(FATAL_ERROR "no target of the course has a toolchain file and runs its programs here, to copy")
endif()
file(COPY "${course}/targets/${model}/" DESTINATION "${course}/targets/pc-again")
set(target "${course}/targets/pc-again")
file(WRITE "${target}/target.cmake" [=[
# A second target like the one it was copied from, for the test of a new target.
set(COURSE_TARGET_NAME "PC again")
set(COURSE_DESCRIPTION "The same programs once more")
set(COURSE_BUILD_TYPE Release)
set(COURSE_SIZE size)
set(COURSE_FLASH_BYTES 100000000)
]=])

# ./course: the suite, its packages and its settings.
execute_process(COMMAND bash "${course}/course" suites OUTPUT_VARIABLE suites RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT suites MATCHES "(^|\n)test-pc-again\n")
  list(APPEND wrong "./course suites does not list test-pc-again:\n${suites}")
endif()
file(STRINGS "${course}/targets/${model}/packages" own REGEX "^[^#]")
list(TRANSFORM own REPLACE ":.*" "")
execute_process(COMMAND bash "${course}/course" packages test-pc-again OUTPUT_VARIABLE packages
  ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REPLACE "\n" ";" packages_named "${packages}")
foreach(package IN LISTS own)
  if(NOT status EQUAL 0 OR NOT package IN_LIST packages_named)
    list(APPEND wrong "./course packages test-pc-again does not name ${package}:\n${packages}${errors}")
  endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -P "${course}/cmake/print-facts.cmake" pc-again
  OUTPUT_VARIABLE facts ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT facts MATCHES "pc-again\tCOURSE_TARGET_NAME\tPC again\n")
  list(APPEND wrong "print-facts.cmake does not give the new target's name:\n${facts}${errors}")
endif()

# Its presets: the file of presets is stale until it is written anew from the folders.
execute_process(COMMAND "${CMAKE_COMMAND}" -DCHECK=ON -P "${course}/cmake/write-presets.cmake"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(status EQUAL 0)
  list(APPEND wrong "the presets' check passes with a target that they lack")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -P "${course}/cmake/write-presets.cmake"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the presets cannot be written:\n${out}${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --workflow --list-presets WORKING_DIRECTORY "${course}"
  OUTPUT_VARIABLE workflows)
if(NOT workflows MATCHES "\"test-pc-again\" +- Configure, build and run every test for PC again")
  list(APPEND wrong "the workflow test-pc-again is missing:\n${workflows}")
endif()

# Its row of the table of targets in docs/targets.md: stale until the docs are written anew,
# as docs/adding-a-target.md says.
execute_process(COMMAND "${CMAKE_COMMAND}" -DCHECK=ON -P "${course}/cmake/write-docs.cmake"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(status EQUAL 0)
  list(APPEND wrong "the docs' check passes with a target that their table of targets lacks")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -P "${course}/cmake/write-docs.cmake"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
file(READ "${course}/docs/targets.md" page)
if(NOT status EQUAL 0 OR NOT page MATCHES "\n\| `pc-again` \| The same programs once more \| `\./course test-pc-again` \|\n")
  list(APPEND wrong "the docs' table of targets has no row for pc-again once written:\n${out}${err}")
endif()

# Its preset configures, with its build type; its build has the output tests, the tour and the
# footprint.
execute_process(COMMAND "${CMAKE_COMMAND}" --preset pc-again WORKING_DIRECTORY "${course}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the new target's preset does not configure:\n${out}${err}")
endif()
set(build "${course}/build/pc-again")
file(STRINGS "${build}/CMakeCache.txt" type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT type MATCHES "=Release$")
  list(APPEND wrong "the new target's build is not its COURSE_BUILD_TYPE, Release: ${type}")
endif()
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" -N WORKING_DIRECTORY "${build}" OUTPUT_VARIABLE tests)
foreach(test output.op-calc.run output.Velmora.lost-output-full footprint.limits facts.readme)
  if(NOT tests MATCHES " ${test}\n")
    list(APPEND wrong "the new target's suite has no test ${test}")
  endif()
endforeach()
execute_process(COMMAND "${NINJA}" -C "${build}" -t targets all OUTPUT_VARIABLE targets)
foreach(name tour footprint)
  if(NOT targets MATCHES "(^|\n)${name}: ")
    list(APPEND wrong "the new target's build has no target ${name}")
  endif()
endforeach()

# What may not be in a target's files, each case: the file, what is put at its end, what must be
# said of it (the line it is on, which is the file's last).
file(READ "${target}/target.cmake" settings)
file(READ "${target}/toolchain.cmake" toolchain)
foreach(file settings toolchain)
  string(REGEX MATCHALL "\n" lines "${${file}}")
  list(LENGTH lines count)
  math(EXPR ${file}_last "${count} + 1")
endforeach()
set(last ${settings_last})
# (The \${...} written out are the lines' own.)
# cmake-lint: disable=W0106
set(cases
  "an unknown setting|target.cmake|set(COURSE_NO_SUCH_THING ON)|target.cmake:${last}: COURSE_NO_SUCH_THING is no setting of a target"
  "CMake's own setting|target.cmake|set(CMAKE_CXX_COMPILER g++)|target.cmake:${last}: CMAKE_CXX_COMPILER is CMake's own: it belongs in the target's toolchain.cmake"
  "a setting in the toolchain file|toolchain.cmake|set(COURSE_NO_WALKS \"none here\")|toolchain.cmake:${toolchain_last}: COURSE_NO_WALKS is not the toolchain file's to set"
  "the runner in the toolchain file|toolchain.cmake|set(CMAKE_CROSSCOMPILING_EMULATOR true)|toolchain.cmake:${toolchain_last}: CMAKE_CROSSCOMPILING_EMULATOR is not the toolchain file's to set: the target says COURSE_RUNNER"
  "a file it includes|target.cmake|include(\"\${CMAKE_CURRENT_LIST_DIR}/more.cmake\")|target.cmake:${last}: a target.cmake holds one set\\(\\) for each of its settings"
  "a setting given twice|target.cmake|set(COURSE_SIZE nm)|target.cmake:${last}: COURSE_SIZE is set a second time"
  "a setting read before it is given|target.cmake|set(COURSE_RUNNER \${COURSE_BOARD})|target.cmake:${last}: \\\${COURSE_BOARD}: a setting's words may name"
  "another variable|target.cmake|set(COURSE_RUNNER \"\$ENV{HOME}/runner\")|target.cmake:${last}: \\\$ENV{HOME}: a setting's words may name"
  "a program of no packages file|target.cmake|set(COURSE_GDB \"\${COURSE_TOOL_gdb-multiarch}\")|target.cmake:${last}: gdb-multiarch is no program of its packages file"
  "a cached setting|target.cmake|set(COURSE_NEWLINE CRLF CACHE STRING \"\")|target.cmake:${last}: COURSE_NEWLINE: a setting is a plain set\\(\\), without CACHE"
  "a setting for the reader's caller|target.cmake|set(COURSE_NO_WALKS \"none\" PARENT_SCOPE)|target.cmake:${last}: COURSE_NO_WALKS: a setting is a plain set\\(\\), without PARENT_SCOPE"
  "a variable of its own|target.cmake|set(board_name mine)|target.cmake:${last}: board_name is no setting of a target")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 what)
  list(GET case 1 file)
  list(GET case 2 line)
  list(GET case 3 said)
  file(WRITE "${target}/target.cmake" "${settings}")
  file(WRITE "${target}/toolchain.cmake" "${toolchain}")
  file(APPEND "${target}/${file}" "${line}\n")
  set(said "targets/pc-again/${said}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -P "${course}/cmake/print-facts.cmake" pc-again
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  string(REGEX REPLACE "\n  +" " " unfolded "${err}")
  if(status EQUAL 0 OR NOT unfolded MATCHES "${said}")
    list(APPEND wrong "${what}: print-facts.cmake does not stop and say \"${said}\":\n${out}${err}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --preset pc-again -B "${course}/build/wrong"
    WORKING_DIRECTORY "${course}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status
    TIMEOUT 300)
  string(REGEX REPLACE "\n  +" " " unfolded "${err}")
  if(status EQUAL 0 OR NOT unfolded MATCHES "${said}")
    list(APPEND wrong "${what}: configuring does not stop and say \"${said}\":\n${out}${err}")
  endif()
  file(REMOVE_RECURSE "${course}/build/wrong")
endforeach()
if(wrong)
  list(JOIN wrong "\n  " wrong)
  message(FATAL_ERROR "${wrong}")
endif()
