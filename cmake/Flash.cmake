# A program on a real board, on a target that says how (COURSE_FLASH, from its toolchain file: a
# command, the program's image after it), with the tool students use:
#   <build folder>/flash <program>                     what ./course flash <program> <target> runs
#   cmake --build <build folder> --target flash-<program>   the same, built first
# ./course flash builds in build/<target>-flash, with the plain console (COURSE_PLAIN_CONSOLE).
include_guard(GLOBAL)

if(COURSE_FLASH)
  get_property(_course_programs GLOBAL PROPERTY COURSE_PROGRAMS)
  foreach(_program IN LISTS _course_programs)
    add_custom_target(flash-${_program} COMMAND ${COURSE_FLASH} "$<TARGET_FILE:${_program}>"
      DEPENDS ${_program} USES_TERMINAL VERBATIM COMMENT "${_program} into the board's flash")
  endforeach()
  list(JOIN _course_programs " " _names)
  course_shell_words(_flash ${COURSE_FLASH})
  course_shell_words(_bin "${COURSE_BIN_DIR}")
  course_write_script("${CMAKE_BINARY_DIR}/flash" [=[#!/bin/sh
# flash <program>: writes one program of this build, once it is built, into the real board's
# flash. (Written by the course's build, cmake/Flash.cmake.)
bin=@_bin@
if [ $# -ne 1 ] || [ ! -f "$bin/$1" ]; then
  echo "usage: $0 <program>, one of these, once it is built: @_names@" >&2
  exit 2
fi
exec @_flash@"$bin/$1"
]=])
endif()
