# <build folder>/run <program>: runs one of this build's programs on its target, with this
# terminal as the program's console, through the target's emulator or runner if it needs one:
# what ./course run does after building, and what a student may type by hand. The build's
# programs are listed in <build folder>/programs.txt.
include_guard(GLOBAL)

get_property(_course_programs GLOBAL PROPERTY COURSE_PROGRAMS)
list(JOIN _course_programs "\n" _names)
file(WRITE "${CMAKE_BINARY_DIR}/programs.txt" "${_names}\n")
list(JOIN _course_programs " " _names)
course_shell_words(_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
course_shell_words(_bin "${COURSE_BIN_DIR}")
course_write_script("${CMAKE_BINARY_DIR}/run" [=[#!/bin/sh
# run <program>: runs one program of this build on its target, with this terminal as its console.
# (Written by the course's build, cmake/Run.cmake.)
bin=@_bin@
if [ $# -ne 1 ] || [ ! -f "$bin/$1@CMAKE_EXECUTABLE_SUFFIX@" ]; then
  echo "usage: $0 <program>, one of these, once it is built: @_names@" >&2
  exit 2
fi
exec @_runner@"$bin/$1@CMAKE_EXECUTABLE_SUFFIX@"
]=])
