# course_footprint(<programs...>): on a target with a flash limit (COURSE_FLASH_BYTES, and maybe
# COURSE_RAM_BYTES and COURSE_FLASH_BYTES_WITHOUT_PRINTF, from its target.cmake), the build target
# "footprint", a table of what each image takes of the part's memories (print-footprint.cmake),
# and the test footprint.limits that every image fits them. An image of a lesson whose code
# calls no printf must carry no formatted-output engine either: the course's own code adds none.
# Elsewhere nothing.
include_guard(GLOBAL)

# course_footprint(<programs...>): as above.
function(course_footprint)
  if(NOT COURSE_FLASH_BYTES)
    return()
  endif()
  set(files "")
  set(plain "")
  foreach(program IN LISTS ARGN)
    list(APPEND files "$<TARGET_FILE:${program}>")
    # The lesson's own units (its main.cpp and its library's): do they format anything?
    course_lesson_get(units ${program} UNITS)
    set(formats FALSE)
    foreach(unit IN LISTS units)
      file(STRINGS "${unit}" calls REGEX "(^|[^A-Za-z_])(v?s?n?printf|fprintf)[ \t]*\\(")
      if(calls)
        set(formats TRUE)
      endif()
    endforeach()
    if(NOT formats)
      list(APPEND plain "$<TARGET_FILE:${program}>")
    endif()
  endforeach()
  # "|" between the files: a custom command would split a list into arguments.
  list(JOIN files "|" files)
  list(JOIN plain "|" plain)
  set(command "${CMAKE_COMMAND}" "-DSIZE=${COURSE_SIZE}" "-DNM=${CMAKE_NM}" "-DFLASH=${COURSE_FLASH_BYTES}"
    "-DRAM=${COURSE_RAM_BYTES}" "-DPLAIN=${COURSE_FLASH_BYTES_WITHOUT_PRINTF}" "-DPROGRAMS=${files}"
    "-DPLAIN_PROGRAMS=${plain}" -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/print-footprint.cmake")
  add_custom_target(footprint COMMAND ${command} DEPENDS ${ARGN} VERBATIM
    COMMENT "Flash and RAM taken by each program")
  if(BUILD_TESTING)
    add_test(NAME footprint.limits COMMAND ${command})
    set_tests_properties(footprint.limits PROPERTIES LABELS footprint)
  endif()
endfunction()
