# Prints the settings of the course's targets (cmake/Target.cmake) as they are before any build is
# configured, for the scripts that need them without CMake (./course, bench/run):
#   cmake -P cmake/print-facts.cmake [<target>...]
# One line a setting that has a value, "<target><TAB><setting><TAB><value>", every target's (in
# the course's order) or those named; a list's words joined by ";", a program of the target's
# packages by its name. A target.cmake that is not as the contract says stops it, naming the file
# and the line.
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/Target.cmake")

# The words after the script's name (which follows -P) are the targets.
set(targets "")
set(after OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after)
    list(APPEND targets "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    set(after ON)
  endif()
endforeach()
list(REMOVE_AT targets 0)
course_targets(all)
if(NOT targets)
  set(targets ${all})
endif()

course_target_settings(settings)
string(ASCII 9 tab)
set(text "")
foreach(target IN LISTS targets)
  if(NOT target IN_LIST all)
    list(JOIN all ", " all)
    message(FATAL_ERROR "no target '${target}' (targets/ holds ${all})")
  endif()
  course_target_facts("${COURSE_ROOT}/targets/${target}" fact_ NAMES)
  foreach(setting IN LISTS settings)
    if(NOT fact_${setting} STREQUAL "")
      string(APPEND text "${target}${tab}${setting}${tab}${fact_${setting}}\n")
    endif()
  endforeach()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo_append "${text}")
