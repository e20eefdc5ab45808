# Whatever the program printed is lost; it must say so in one line and fail. Nobody will read the
# pipe: the reason is the one that Linux gives, on every target (Windows' C runtime knows it by
# another number), but where the host never tells the program why (TARGET_WRITE_ERRORS_UNSEEN).
set(reason "Broken pipe")
if(TARGET_WRITE_ERRORS_UNSEEN)
  set(reason "Input/output error")
endif()
if(NOT STDERR MATCHES "^${PROGRAM_NAME}: could not write standard output: ${reason}\n$")
  list(APPEND CASE_FAILED "expected one line: ${PROGRAM_NAME}: could not write standard output: ${reason}")
endif()
