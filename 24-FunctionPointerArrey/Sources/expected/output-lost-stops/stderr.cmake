# However long the input, op-calc stops at the first failed write, says so in one line and fails.
if(NOT STDERR MATCHES "^${PROGRAM_NAME}: could not write standard output: [^\n]+\n$")
  list(APPEND CASE_FAILED "expected one line: ${PROGRAM_NAME}: could not write standard output: <reason>")
endif()
