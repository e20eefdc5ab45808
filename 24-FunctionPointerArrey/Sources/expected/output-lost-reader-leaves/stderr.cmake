# yes 7,3 | op-calc | head -c 100: the reader leaves after 100 bytes, op-calc's next write fails,
# and it must stop, say so in one line and fail, on every target (where the system has SIGPIPE,
# too: it would otherwise end op-calc in silence, with no status of its own).
if(NOT STDERR MATCHES "^${PROGRAM_NAME}: could not write standard output: [^\n]+\n$")
  list(APPEND CASE_FAILED "expected one line: ${PROGRAM_NAME}: could not write standard output: <reason>")
endif()
