# cmake -DWORK=<folder> -P check_recorder_files.cmake: the list of the files that make a walk's
# trace (walks/recorder-files.txt) names files that are there, and the build's check finds a file
# of the course that a target's connection runs and the list leaves out: as the Windows target's
# bridge gives them, through a path with "..", and not a file of the build folder or of this
# machine.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../walks/recorder-files.cmake")
course_walk_recorder(listed)
foreach(file IN LISTS listed)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "check_recorder_files: walks/recorder-files.txt names ${file}, which is not there")
  endif()
endforeach()
set(root "${COURSE_WALK_ROOT}")
set(build "${WORK}/build")
file(MAKE_DIRECTORY "${build}")
file(WRITE "${build}/made.py" "")
set(without_wine "${listed}")
list(FILTER without_wine EXCLUDE REGEX "gdb-wine\\.py$")
set(without_stub "${listed}")
list(FILTER without_stub EXCLUDE REGEX "/gdb-stub$")
set(windows sh "${root}/targets/windows/gdb-server" "${build}" /usr/share/win64/gdbserver.exe
  -ex "set auto-connect-native-target off" -x "${root}/targets/shared/host/gdb-connect.py"
  -ex "source ${root}/targets/windows/gdb-wine.py")
set(through_dots sh "${root}/targets/shared/cmake/../host/gdb-stub")
set(of_the_build sh "${build}/made.py")
set(of_the_machine "${CMAKE_COMMAND}")
# (A file of another build folder in the course's build/, as the bench builds its own emulator
# there: the test's work folder is in it, where the build folder is the course's.)
set(of_the_builds sh "${WORK}/build/made.py")
file(RELATIVE_PATH work_from_root "${root}" "${WORK}")
if(work_from_root MATCHES "^build/")
  set(cases_in_builds "a file of another build folder||without_stub|of_the_builds")
else()
  set(cases_in_builds "")
endif()
# Each case: its name, what the check must say, the list it is given and the words (each the name
# of a variable).
set(cases
  "Windows' connection, every file listed||listed|windows"
  "Windows' connection, gdb-wine.py left out|targets/windows/gdb-wine.py|without_wine|windows"
  "a path through .., listed||listed|through_dots"
  "a path through .., left out|targets/shared/host/gdb-stub|without_stub|through_dots"
  "a file of the build folder||without_stub|of_the_build"
  "a file of this machine||without_stub|of_the_machine"
  ${cases_in_builds})
set(wrong "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 expected)
  list(GET case 2 list)
  list(GET case 3 words)
  set(in "${build}")
  if(words STREQUAL "of_the_builds")
    set(in "${WORK}/other")
  endif()
  course_walk_unlisted(said "${in}" ${${list}} WORDS ${${words}})
  if(NOT said STREQUAL expected)
    string(APPEND wrong "\n  ${name}: the check said \"${said}\", not \"${expected}\"")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "check_recorder_files:${wrong}")
endif()
message(STATUS "walks/recorder-files.txt names files that are there; the check finds what it leaves out")
