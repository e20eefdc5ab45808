# Writes targets/presets.json, every target's CMake presets, from the folders of targets/ and their
# target.cmake (cmake/Target.cmake): for each target <name> the configure, build and test presets
# <name> (its toolchain file, COURSE_BUILD_TYPE, COURSE_DESCRIPTION), on a target with a flash limit
# the build preset <name>-footprint, and the workflow test-<name> (this machine's own: test, the
# README's command). CMakePresets.json includes it, beside the course's own presets
# (course-presets.json). So a target added by copying a folder and editing its target.cmake has
# its presets once this has run: ./course runs it before it configures anything.
#   cmake -P cmake/write-presets.cmake                 writes the file if it is not what the
#                                                      folders say (and says so)
#   cmake -DCHECK=ON -P cmake/write-presets.cmake      only checks, and fails if it is not
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/Target.cmake")
set(file "${COURSE_ROOT}/targets/presets.json")

# json(<variable> <text>): the text as a JSON string, quotes and all.
function(json variable text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

# step(<variable> <type> <name>): one step of a workflow.
function(step variable type name)
  set(${variable} "        {\n          \"type\": \"${type}\",\n          \"name\": \"${name}\"\n        }" PARENT_SCOPE)
endfunction()

course_targets(targets)
set(configure "")
set(build "")
set(test "")
set(workflow "")
foreach(target IN LISTS targets)
  course_target_facts("${COURSE_ROOT}/targets/${target}" fact_ NAMES)
  json(name "${target}")
  json(description "${fact_COURSE_DESCRIPTION}")
  json(type "${fact_COURSE_BUILD_TYPE}")
  set(toolchain "")
  if(EXISTS "${COURSE_ROOT}/targets/${target}/toolchain.cmake")
    set(toolchain "\n      \"toolchainFile\": \"\${sourceDir}/targets/${target}/toolchain.cmake\",")
  endif()
  list(APPEND configure "    {
      \"name\": ${name},
      \"inherits\": \"base\",
      \"displayName\": ${description},${toolchain}
      \"cacheVariables\": {
        \"CMAKE_BUILD_TYPE\": ${type}
      }
    }")
  list(APPEND build "    {
      \"name\": ${name},
      \"configurePreset\": ${name}
    }")
  step(configure_step configure "${target}")
  step(build_step build "${target}")
  step(test_step test "${target}")
  set(steps "${configure_step},\n${build_step},\n${test_step}")
  if(fact_COURSE_FLASH_BYTES)
    json(footprint "${target}-footprint")
    list(APPEND build "    {
      \"name\": ${footprint},
      \"configurePreset\": ${name},
      \"targets\": [
        \"footprint\"
      ]
    }")
    step(footprint_step build "${target}-footprint")
    string(APPEND steps ",\n${footprint_step}")
  endif()
  list(APPEND test "    {
      \"name\": ${name},
      \"inherits\": \"base\",
      \"configurePreset\": ${name}
    }")
  # This machine's own suite is the README's command, ./course test.
  if(target STREQUAL "default")
    set(suite "test")
    json(what "Configure, build and run every test")
  else()
    set(suite "test-${target}")
    set(shown "${fact_COURSE_TARGET_NAME}")
    if(NOT shown)
      set(shown "${target}")
    endif()
    json(what "Configure, build and run every test for ${shown}")
  endif()
  list(APPEND workflow "    {
      \"name\": \"${suite}\",
      \"displayName\": ${what},
      \"steps\": [
${steps}
      ]
    }")
endforeach()
foreach(kind IN ITEMS configure build test workflow)
  list(JOIN ${kind} ",\n" ${kind})
endforeach()
set(text "{
  \"version\": 6,
  \"vendor\": {
    \"course\": \"Written by cmake -P cmake/write-presets.cmake from the folders of targets/ (./course runs it): edit their target.cmake, not this file.\"
  },
  \"include\": [
    \"../cmake/base-presets.json\"
  ],
  \"configurePresets\": [
${configure}
  ],
  \"buildPresets\": [
${build}
  ],
  \"testPresets\": [
${test}
  ],
  \"workflowPresets\": [
${workflow}
  ]
}
")
# Only JSON leaves here.
string(JSON count ERROR_VARIABLE invalid LENGTH "${text}" configurePresets)
if(invalid)
  message(FATAL_ERROR "write-presets.cmake made no valid JSON (${invalid}):\n${text}")
endif()

set(old "")
if(EXISTS "${file}")
  file(READ "${file}" old)
endif()
if(old STREQUAL text)
  return()
endif()
if(CHECK)
  message(FATAL_ERROR "targets/presets.json is not what the folders of targets/ say: write it anew "
    "with cmake -P cmake/write-presets.cmake (./course does), and commit it")
endif()
file(WRITE "${file}.new" "${text}")
file(RENAME "${file}.new" "${file}")
message(STATUS "targets/presets.json written anew from the folders of targets/")
