# <build folder>/run <program>: runs one of this build's programs on its target, with this
# terminal as the program's console, through the target's emulator or runner if it needs one:
# what ./course run does after building, and what a student may type by hand. The build's
# programs are listed in <build folder>/programs.txt.
include_guard(GLOBAL)

get_property(_course_programs GLOBAL PROPERTY COURSE_PROGRAMS)
list(JOIN _course_programs "\n" _names)
file(WRITE "${CMAKE_BINARY_DIR}/programs.txt" "${_names}\n")
course_program_script(run "runs one program of this build on its target, with this terminal as its console."
  ${CMAKE_CROSSCOMPILING_EMULATOR})
