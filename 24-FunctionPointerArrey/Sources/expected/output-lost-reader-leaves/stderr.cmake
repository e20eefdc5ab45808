# yes 7,3 | op-calc | head -c 100: the reader leaves after 100 bytes, op-calc's next write fails,
# and it must stop, say so in one line and fail, on every target (where the system has SIGPIPE,
# too: it would otherwise end op-calc in silence, with no status of its own). The pipe is closed:
# the target's reason for it (TARGET_CLOSED_PIPE_REASON: "Broken pipe", as Linux says it).
if(NOT STDERR MATCHES "^${PROGRAM_NAME}: could not write standard output: ${TARGET_CLOSED_PIPE_REASON}\n$")
  list(APPEND CASE_FAILED "expected one line: ${PROGRAM_NAME}: could not write standard output: ${TARGET_CLOSED_PIPE_REASON}")
endif()
