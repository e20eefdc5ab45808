# Whatever the program printed is lost; it must say so in one line and fail, with the reason: the
# one that Linux gives, on every target (Windows' C runtime knows it by another number), but where
# the host never tells the program why (TARGET_CLOSED_PIPE_REASON).
if(NOT STDERR MATCHES "^${PROGRAM_NAME}: could not write standard output: ${TARGET_CLOSED_PIPE_REASON}\n$")
  list(APPEND CASE_FAILED "expected one line: ${PROGRAM_NAME}: could not write standard output: ${TARGET_CLOSED_PIPE_REASON}")
endif()
