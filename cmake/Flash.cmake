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
  course_program_script(flash "writes one program of this build into the real board's flash."
    COMMAND ${COURSE_FLASH})
endif()
