# The Windows target's settings, one set() each (cmake/Target.cmake says what each one means).
set(COURSE_TARGET_NAME "Windows x64")
set(COURSE_DESCRIPTION "Windows x64 programs (MinGW-w64), run under Wine")

# CTest runs each test program through Wine (wine-run, beside this file), in a Wine prefix of this
# build folder's own, made when the build is configured (make-wineprefix, beside this file).
set(COURSE_PREPARE sh "${COURSE_TARGET_DIR}/make-wineprefix" "${CMAKE_BINARY_DIR}/wineprefix" "${COURSE_TOOL_wine}"
  "${COURSE_TOOL_wineserver}")
set(COURSE_RUNNER sh "${COURSE_TARGET_DIR}/wine-run" "${CMAKE_BINARY_DIR}/wineprefix")

# The C runtime writes stdout and stderr in text mode: each "\n" a program writes reaches a file
# or pipe as "\r\n" (a Windows console shows the same lines either way).
set(COURSE_NEWLINE CRLF)

# gdb under Wine is not dependable enough to test: the debugger sessions are the Linux targets'.
set(COURSE_NO_DEBUGGER "gdb under Wine is not dependable enough to test (the Linux targets and the boards have the debugger sessions)")
