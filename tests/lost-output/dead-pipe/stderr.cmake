# Whatever the program printed is lost; it must say so in one line and fail.
if(NOT STDERR MATCHES "^${PROGRAM_NAME}: could not write standard output: [^\n]+\n$")
  list(APPEND CASE_FAILED "expected one line: ${PROGRAM_NAME}: could not write standard output: <reason>")
endif()
