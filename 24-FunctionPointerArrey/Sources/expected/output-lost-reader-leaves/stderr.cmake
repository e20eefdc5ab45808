# yes 7,3 | op-calc | head -c 100: the reader leaves after 100 bytes, op-calc's next write fails,
# and it must stop, say so in one line and fail, on every target (where the system has SIGPIPE,
# too: it would otherwise end op-calc in silence, with no status of its own). The pipe is closed:
# "Broken pipe", as Linux says it, but where the host never tells the program why.
set(reason "Broken pipe")
if(TARGET_WRITE_ERRORS_UNSEEN)
  set(reason "Input/output error")
endif()
if(NOT STDERR MATCHES "^${PROGRAM_NAME}: could not write standard output: ${reason}\n$")
  list(APPEND CASE_FAILED "expected one line: ${PROGRAM_NAME}: could not write standard output: ${reason}")
endif()
