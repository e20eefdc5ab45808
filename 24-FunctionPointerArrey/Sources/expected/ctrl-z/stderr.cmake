# Where 0x1A is no end of the input, the line it starts is no pair of numbers.
set(expected "Invalid input: enter two integers as a,b\r\n")
if(TARGET_NEWLINE STREQUAL "CRLF")
  set(expected "")
endif()
if(NOT STDERR STREQUAL expected)
  list(APPEND CASE_FAILED "expected standard error: \"${expected}\"")
endif()
