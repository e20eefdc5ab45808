# course_board_footprint(FLASH <bytes> [RAM <bytes>] PROGRAMS <programs...>), for a board's
# course_footprint(): the target "footprint", a table of what each image takes of the part's
# memories (cmake/print-footprint.cmake), and the test footprint.limits that every image fits them.
include_guard(GLOBAL)

function(course_board_footprint)
  cmake_parse_arguments(arg "" "FLASH;RAM" "PROGRAMS" ${ARGN})
  set(files "")
  foreach(program IN LISTS arg_PROGRAMS)
    list(APPEND files "$<TARGET_FILE:${program}>")
  endforeach()
  # "|" between the files: a custom command would split a list into arguments.
  list(JOIN files "|" files)
  set(command "${CMAKE_COMMAND}" "-DSIZE=${CMAKE_SIZE}" "-DFLASH=${arg_FLASH}" "-DRAM=${arg_RAM}"
    "-DPROGRAMS=${files}" -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/print-footprint.cmake")
  add_custom_target(footprint COMMAND ${command} DEPENDS ${arg_PROGRAMS} VERBATIM
    COMMENT "Flash and RAM taken by each program")
  if(BUILD_TESTING)
    add_test(NAME footprint.limits COMMAND ${command})
    set_tests_properties(footprint.limits PROPERTIES LABELS footprint)
  endif()
endfunction()
