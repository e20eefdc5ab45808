# <build folder>/run <program>: runs one of this build's programs on its target, with this
# terminal as the program's console, through the target's emulator or runner if it needs one:
# what ./course run does after building, and what a student may type by hand. The build's
# programs are listed in <build folder>/programs.txt.
# Included after the debugger sessions (Tour.cmake) and the walks (walks/), which a program that
# prints nothing names instead: run in silence, it would leave a student wondering whether it ran
# at all.
include_guard(GLOBAL)

get_property(_course_programs GLOBAL PROPERTY COURSE_PROGRAMS)
list(JOIN _course_programs "\n" _names)
file(WRITE "${CMAKE_BINARY_DIR}/programs.txt" "${_names}\n")

# How a student builds a target of this build from the course's root: through its preset, when
# the build folder is the preset's own.
if(COURSE_TARGET AND CMAKE_BINARY_DIR STREQUAL "${PROJECT_SOURCE_DIR}/build/${COURSE_TARGET}")
  set(_course_build "cmake --build --preset ${COURSE_TARGET}")
  set(_course_here "${COURSE_TARGET}")
else()
  file(RELATIVE_PATH _course_folder "${PROJECT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
  set(_course_build "cmake --build ${_course_folder}")
  set(_course_here "")
endif()

# course_silent_note(<variable> <program>): what the run script says before a program that prints
# nothing (of the kind PRINTS_NOTHING in its lesson's record): that it prints nothing, and where
# its memory is seen: its gdb session (Debugger.cmake) and its memory walk (walks/), in this build
# where it has them, else on this PC.
function(course_silent_note variable program)
  course_lesson_get(kinds ${program} KINDS)
  if(NOT "PRINTS_NOTHING" IN_LIST kinds)
    set(${variable} "" PARENT_SCOPE)
    return()
  endif()
  course_lesson_get(session ${program} SESSION)
  course_lesson_get(walk ${program} WALK)
  set(lines "${program} prints nothing: what it does is seen in its memory.")
  if(TARGET gdb-${program})
    list(APPEND lines "In gdb, stopped where its memory is complete:"
      "  ${_course_build} --target gdb-${program}")
  elseif(session)
    list(APPEND lines "This target has no debugger (${COURSE_NO_DEBUGGER}); in gdb on this PC:"
      "  cmake --build --preset default --target gdb-${program}")
  endif()
  if(walk)
    if(program IN_LIST COURSE_WALKS AND _course_here)
      set(walk "./course walk ${program}")
      if(NOT _course_here STREQUAL "default")
        string(APPEND walk " ${_course_here}")
      endif()
      list(APPEND lines "Line by line, on a page of its memory at every step:" "  ${walk}")
    else()
      list(APPEND lines "Line by line, on a page of its memory at every step, on this PC:"
        "  ./course walk ${program}")
    endif()
  endif()
  course_shell_words(words ${lines})
  set(${variable} "printf '%s\\n' ${words}>&2" PARENT_SCOPE)
endfunction()

set(_course_notes "")
foreach(_program IN LISTS _course_programs)
  course_silent_note(_note ${_program})
  if(_note)
    course_shell_words(_name ${_program})
    string(APPEND _course_notes "  ${_name}) ${_note} ;;\n")
  endif()
endforeach()
set(_course_before "")
if(_course_notes)
  set(_course_before "case $1 in\n${_course_notes}esac")
endif()

course_program_script(run
  "runs one program of this build on its target, with this terminal as its console."
  BEFORE _course_before COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR})
