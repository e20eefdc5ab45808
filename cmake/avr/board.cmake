# What every program needs on the ATmega328P board, added by course_common_settings() to each
# executable: the console on the UART, a short strerror(), and a .map file beside the program.
# The lessons include the C++ names of the C headers (<cstdio>), which avr-libc does not ship:
# include/ gives them, each the C header itself.
set(COURSE_BOARD_DIR "${CMAKE_CURRENT_LIST_DIR}")
include_directories(BEFORE SYSTEM "${COURSE_BOARD_DIR}/include")

function(course_platform_program target)
  target_sources(${target} PRIVATE "${COURSE_BOARD_DIR}/console.cpp"
    "${COURSE_SUPPORT_DIR}/short_strerror.cpp")
  # The console sees the program end through exit(), which the linker hands it (--wrap).
  target_link_options(${target} PRIVATE "-Wl,--wrap=exit" "-Wl,-Map=$<TARGET_FILE:${target}>.map")
endfunction()

# The footprint table and its limits: the part's 32 KiB of flash and 2 KiB of RAM. RAM is what
# runs out first here: what data and bss leave of it is all the stack has.
include("${CMAKE_CURRENT_LIST_DIR}/../Footprint.cmake")
function(course_footprint)
  course_board_footprint(FLASH 32768 RAM 2048 PROGRAMS ${ARGN})
endfunction()

# A write to the UART cannot fail, so the course's output check has nothing to find here; whether
# the output reaches the host's file or pipe is the runner's to check, and it says so the same way.
set(COURSE_CHECKS_OUTPUT OFF)
