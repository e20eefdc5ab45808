# What the run case holds the program to, on the ATmega328P: int steps of 2 bytes there.
include("${LESSON}/expected/run/stdout.cmake")
if(NOT TARGET_INT_SIZE EQUAL 2)
  list(APPEND CASE_FAILED "an int of this target has ${TARGET_INT_SIZE} bytes, not 2")
endif()
