# course_footprint(<programs...>): on a target with a flash limit (COURSE_FLASH_BYTES, and maybe
# COURSE_RAM_BYTES, from its target.cmake), the build target "footprint", a table of what each
# image takes of the part's memories (print-footprint.cmake), and the test footprint.limits that
# every image fits them. Elsewhere nothing.
include_guard(GLOBAL)

function(course_footprint)
  if(NOT COURSE_FLASH_BYTES)
    return()
  endif()
  set(files "")
  foreach(program IN LISTS ARGN)
    list(APPEND files "$<TARGET_FILE:${program}>")
  endforeach()
  # "|" between the files: a custom command would split a list into arguments.
  list(JOIN files "|" files)
  set(command "${CMAKE_COMMAND}" "-DSIZE=${CMAKE_SIZE}" "-DFLASH=${COURSE_FLASH_BYTES}"
    "-DRAM=${COURSE_RAM_BYTES}" "-DPROGRAMS=${files}" -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/print-footprint.cmake")
  add_custom_target(footprint COMMAND ${command} DEPENDS ${ARGN} VERBATIM
    COMMENT "Flash and RAM taken by each program")
  if(BUILD_TESTING)
    add_test(NAME footprint.limits COMMAND ${command})
    set_tests_properties(footprint.limits PROPERTIES LABELS footprint)
  endif()
endfunction()
