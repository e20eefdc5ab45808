# Where int has 16 bits, 40000 does not fit, and op-calc says so.
set(expected "")
if(TARGET_INT_MAX LESS 40000)
  set(expected "Error: result out of range\r\n")
endif()
if(NOT STDERR STREQUAL expected)
  list(APPEND CASE_FAILED "expected standard error: \"${expected}\"")
endif()
