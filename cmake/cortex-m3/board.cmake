# What every program needs on the bare Cortex-M3 board, added by course_common_settings() to each
# executable: the three streams of the console, a short strerror(), and a .map file beside the
# program. (picolibc brings the vector table, the start-up code and the memory layout.)
set(COURSE_BOARD_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(course_platform_program target)
  target_sources(${target} PRIVATE "${COURSE_BOARD_DIR}/console.cpp"
    "${COURSE_SUPPORT_DIR}/short_strerror.cpp")
  target_link_options(${target} PRIVATE "-Wl,-Map=$<TARGET_FILE:${target}>.map")
endfunction()

# The footprint table and its limits: every image within 6 KiB of flash. RAM is plenty on this
# board (4 MiB); the table shows what each image takes of it all the same.
include("${CMAKE_CURRENT_LIST_DIR}/../Footprint.cmake")
set(COURSE_FLASH_BYTES 6144 CACHE STRING "Flash that every image must fit in")
function(course_footprint)
  course_board_footprint(FLASH ${COURSE_FLASH_BYTES} PROGRAMS ${ARGN})
endfunction()

# The board reads its input through the emulator's semihosting, whose read call cannot report an
# error: to the program, an unreadable input is the end of the input.
set(COURSE_READ_ERRORS_UNSEEN "semihosting reports an input that cannot be read as the end of the input, so the board cannot tell them apart")

# The memory walks make standard output unbuffered when main starts: the console's stream (above)
# with a buffer of one byte writes each character out as it comes.
set(COURSE_WALK_UNBUFFER "set var '(anonymous namespace)::out'.size = 1")
