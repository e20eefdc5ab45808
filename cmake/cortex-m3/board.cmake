# What every program needs on the bare Cortex-M3 board, added by course_common_settings() to each
# executable: the vector table, the memory layout, and a .map file beside the program.
set(COURSE_BOARD_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(course_platform_program target)
  target_sources(${target} PRIVATE "${COURSE_BOARD_DIR}/vectors.cpp")
  target_link_options(${target} PRIVATE
    "-T${COURSE_BOARD_DIR}/mps2-an385.ld" "-Wl,-Map=$<TARGET_FILE:${target}>.map")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${COURSE_BOARD_DIR}/mps2-an385.ld")
endfunction()

# course_footprint(<programs...>): the target "footprint", a table of what each image takes of
# the part's memories, and a test that every image fits a part with 20 KiB of flash. Flash holds
# text and data (data's first values are copied from flash at start); RAM holds data and bss.
set(COURSE_FLASH_BYTES 20480 CACHE STRING "Flash of the smallest part the images must fit")

function(course_footprint)
  set(files "")
  foreach(program IN LISTS ARGN)
    list(APPEND files "$<TARGET_FILE:${program}>")
  endforeach()
  list(JOIN files "|" files)
  set(command "${CMAKE_COMMAND}" "-DSIZE=${CMAKE_SIZE}" "-DFLASH=${COURSE_FLASH_BYTES}"
    "-DPROGRAMS=${files}" -P "${COURSE_BOARD_DIR}/footprint.cmake")
  add_custom_target(footprint COMMAND ${command} DEPENDS ${ARGN} VERBATIM
    COMMENT "Flash and RAM taken by each program")
  if(BUILD_TESTING)
    add_test(NAME footprint.flash COMMAND ${command})
    set_tests_properties(footprint.flash PROPERTIES LABELS footprint)
  endif()
endfunction()
