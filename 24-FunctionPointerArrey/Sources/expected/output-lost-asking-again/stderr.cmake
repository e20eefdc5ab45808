# Endless wrong operations keep op-calc asking again; it must still stop at the first failed
# write, say so in one line and fail (what it said of the wrong operations until then may stand
# before that line).
if(NOT STDERR MATCHES "^(Invalid operation: enter 0, 1, 2 or 3\r\n)*${PROGRAM_NAME}: could not write standard output: [^\r\n]+\n$")
  list(APPEND CASE_FAILED "expected it to end with one line: ${PROGRAM_NAME}: could not write standard output: <reason>")
endif()
