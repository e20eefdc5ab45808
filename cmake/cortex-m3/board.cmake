# What every program needs on the bare Cortex-M3 board, added by course_common_settings() to each
# executable: the three streams of the console, and a .map file beside the program. (picolibc
# brings the vector table, the start-up code and the memory layout.)
set(COURSE_BOARD_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(course_platform_program target)
  target_sources(${target} PRIVATE "${COURSE_BOARD_DIR}/console.cpp")
  target_link_options(${target} PRIVATE "-Wl,-Map=$<TARGET_FILE:${target}>.map")
endfunction()

# The footprint table and its limits: every image within 5 KiB of flash. RAM is plenty on this
# board (4 MiB); the table shows what each image takes of it all the same.
include("${CMAKE_CURRENT_LIST_DIR}/../Footprint.cmake")
set(COURSE_FLASH_BYTES 5120 CACHE STRING "Flash that every image must fit in")
function(course_footprint)
  course_board_footprint(FLASH ${COURSE_FLASH_BYTES} PROGRAMS ${ARGN})
endfunction()
