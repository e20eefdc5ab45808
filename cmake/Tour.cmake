# cmake --build <build folder> --target tour: every program of the course in course order, each
# under its lesson's name and its README's "look for" line (cmake/run-tour.cmake runs it). A
# lesson folder may hold sample-session.txt, typed into its program, and <program>.gdb, the
# debugger session that shows what a silent program did.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/Debugger.cmake")

get_property(_course_programs GLOBAL PROPERTY COURSE_PROGRAMS)
set(_course_tour_builds ${_course_programs})
set(_tour "set(TOUR_ROOT [=[${PROJECT_SOURCE_DIR}]=])\n")
string(APPEND _tour "set(TOUR_EMULATOR [=[${CMAKE_CROSSCOMPILING_EMULATOR}]=])\n")
# What the tour says of a silent program it cannot show: why this target has no debugger.
set(_no_session "no debugger session here: ${COURSE_NO_DEBUGGER}")
string(APPEND _tour "set(TOUR_NO_SESSION [=[${_no_session}]=])\n")
# Each lesson as its record has it (course_lesson_record()): the tour looks at no folder itself.
foreach(_program IN LISTS _course_programs)
  course_lesson_dir(_folder ${_program})
  course_lesson_get(_has ${_program} SESSION)
  set(_session "")
  if(_has AND COURSE_GDB)
    # (On its build for the debugger, debug-<program>, which the tour builds too.)
    course_gdb_session(_session ${_program})
    list(APPEND _course_tour_builds debug-${_program})
  endif()
  course_lesson_get(_readme ${_program} README)
  course_lesson_get(_look_for ${_program} LOOK_FOR)
  course_lesson_get(_sample ${_program} SAMPLE)
  course_lesson_get(_walk ${_program} WALK)
  string(APPEND _tour "list(APPEND TOUR_PROGRAMS [=[${_program}]=])\n"
    "set(TOUR_FOLDER_${_program} [=[${_folder}]=])\n"
    "set(TOUR_FILE_${_program} [=[$<TARGET_FILE:${_program}>]=])\n"
    "set(TOUR_README_${_program} [=[${_readme}]=])\n"
    "set(TOUR_LOOK_FOR_${_program} [=[${_look_for}]=])\n"
    "set(TOUR_SAMPLE_${_program} [=[${_sample}]=])\n"
    "set(TOUR_HAS_SESSION_${_program} [=[${_has}]=])\n"
    "set(TOUR_SESSION_${_program} [=[${_session}]=])\n"
    "set(TOUR_WALK_${_program} [=[${_walk}]=])\n")
endforeach()
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/tour-lessons.cmake" CONTENT "${_tour}")

add_custom_target(tour
  COMMAND "${CMAKE_COMMAND}" "-DLESSONS=${CMAKE_BINARY_DIR}/tour-lessons.cmake"
          -P "${CMAKE_CURRENT_LIST_DIR}/run-tour.cmake"
  DEPENDS ${_course_tour_builds}
  USES_TERMINAL VERBATIM
  COMMENT "A tour of the course, lesson by lesson")
