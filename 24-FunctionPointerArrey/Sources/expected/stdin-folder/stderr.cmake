# The reason is the C library's own text for the failed read; the rest is op-calc's.
if(NOT STDERR MATCHES "^Error: the input could not be read: [^\r\n]+\r\n$")
  list(APPEND CASE_FAILED "expected one line: Error: the input could not be read: <reason>")
endif()
