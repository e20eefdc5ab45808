# Adds a target to a copy of the course exactly as the course's README says (its folder in
# targets/ and one line in CMakePresets.json), then checks that everything comes with it:
# ./course knows its suite and its packages, its preset configures, and the build has its output
# tests, its tour and its footprint.
#   cmake -DSOURCE=<course> -DWORK=<folder> -DNINJA=<ninja> -P check_new_target.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(GLOB top RELATIVE "${SOURCE}" "${SOURCE}/*" "${SOURCE}/.*")
foreach(entry IN LISTS top)
  if(NOT entry MATCHES "^(build|\\.git|\\.|\\.\\.)$")
    file(COPY "${SOURCE}/${entry}" DESTINATION "${WORK}/course")
  endif()
endforeach()

# The new target: this machine's compiler again, with a footprint of its own.
set(target "${WORK}/course/targets/pc-again")
file(WRITE "${target}/toolchain.cmake" [=[
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_COMPILER gcc)
set(COURSE_TARGET_DIR "${CMAKE_CURRENT_LIST_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Require.cmake")
course_require_packages(pc-again "${COURSE_TARGET_DIR}/packages")
set(CMAKE_SIZE "${COURSE_TOOL_size}")
]=])
file(WRITE "${target}/packages" "binutils:size\n")
file(WRITE "${target}/target.cmake" "set(COURSE_TARGET_NAME \"PC again\")\nset(COURSE_FLASH_BYTES 100000000)\n")
file(WRITE "${target}/presets.json" [=[
{
  "version": 6,
  "include": ["../../cmake/base-presets.json"],
  "configurePresets": [{"name": "pc-again", "inherits": "base", "toolchainFile": "${fileDir}/toolchain.cmake",
                        "cacheVariables": {"CMAKE_BUILD_TYPE": "Debug", "COURSE_TARGET": "pc-again"}}],
  "buildPresets": [{"name": "pc-again", "configurePreset": "pc-again"}],
  "testPresets": [{"name": "pc-again", "inherits": "base", "configurePreset": "pc-again"}],
  "workflowPresets": [{"name": "test-pc-again", "steps": [{"type": "configure", "name": "pc-again"},
    {"type": "build", "name": "pc-again"}, {"type": "test", "name": "pc-again"}]}]
}
]=])
file(READ "${WORK}/course/CMakePresets.json" presets)
string(REPLACE "\"include\": [" "\"include\": [\n    \"targets/pc-again/presets.json\"," presets "${presets}")
file(WRITE "${WORK}/course/CMakePresets.json" "${presets}")

set(wrong "")
# ./course: the suite and its packages.
execute_process(COMMAND bash "${WORK}/course/course" suites OUTPUT_VARIABLE suites RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT suites MATCHES "(^|\n)test-pc-again\n")
  list(APPEND wrong "./course suites does not list test-pc-again:\n${suites}")
endif()
execute_process(COMMAND bash "${WORK}/course/course" packages test-pc-again OUTPUT_VARIABLE packages
  ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT packages MATCHES "(^|\n)binutils\n")
  list(APPEND wrong "./course packages test-pc-again does not name its packages:\n${packages}${errors}")
endif()
# Its preset configures; its build has the output tests, the tour and the footprint.
execute_process(COMMAND "${CMAKE_COMMAND}" --preset pc-again WORKING_DIRECTORY "${WORK}/course"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the new target's preset does not configure:\n${out}${err}")
endif()
set(build "${WORK}/course/build/pc-again")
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
# A target without walks that says so only in a file it includes: ./course, which reads
# target.cmake alone, would offer its walks, so configuring stops and names the file.
file(WRITE "${target}/no-walks.cmake" "set(COURSE_NO_WALKS \"its console cannot be recorded\")\n")
file(APPEND "${target}/target.cmake" "include(\"\${CMAKE_CURRENT_LIST_DIR}/no-walks.cmake\")\n")
execute_process(COMMAND "${CMAKE_COMMAND}" --preset pc-again -B "${WORK}/course/build/no-walks"
  WORKING_DIRECTORY "${WORK}/course" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status
  TIMEOUT 300)
string(REGEX REPLACE "\n  +" " " said "${err}")
if(status EQUAL 0 OR NOT said MATCHES "targets/pc-again/target.cmake: this target has no memory walks, but no line of its own says so")
  list(APPEND wrong "a target that says it has no walks only in an included file still configures:\n${out}${err}")
endif()
if(wrong)
  list(JOIN wrong "\n  " wrong)
  message(FATAL_ERROR "${wrong}")
endif()
