# A program on a real board: cmake --build <build folder> --target flash-<program> writes it into
# the board's flash with the tool students use, on a target that says how (COURSE_FLASH, from its
# toolchain file: a command, the program's image after it). ./course flash <program> <target>
# builds it so, with the plain console (COURSE_PLAIN_CONSOLE), in build/<target>-flash.
include_guard(GLOBAL)

if(COURSE_FLASH)
  get_property(_course_programs GLOBAL PROPERTY COURSE_PROGRAMS)
  foreach(_program IN LISTS _course_programs)
    add_custom_target(flash-${_program} COMMAND ${COURSE_FLASH} "$<TARGET_FILE:${_program}>"
      DEPENDS ${_program} USES_TERMINAL VERBATIM COMMENT "${_program} into the board's flash")
  endforeach()
endif()
