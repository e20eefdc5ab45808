# The Windows target's settings, one set() each (cmake/target-settings.cmake says what each one
# means).
set(COURSE_TARGET_NAME "Windows x64")
set(COURSE_DESCRIPTION "Windows x64 programs (MinGW-w64), run under Wine")

# CTest runs each test program through Wine (wine-run, beside this file), in a Wine prefix of this
# build folder's own, made when the build is configured (make-wineprefix, beside this file), with
# the first program of each Wine session in it (session_start.cpp, which wine-run runs first and
# make-wineprefix builds with the target's compiler).
set(COURSE_PREPARE sh "${COURSE_TARGET_DIR}/make-wineprefix" "${CMAKE_BINARY_DIR}/wineprefix" "${COURSE_TOOL_wine}"
  "${COURSE_TOOL_wineserver}" "${COURSE_TOOL_x86_64-w64-mingw32-g++-posix}")
set(COURSE_RUNNER sh "${COURSE_TARGET_DIR}/wine-run" "${CMAKE_BINARY_DIR}/wineprefix")

# For the runners' tests: wine-run in a Wine session of its own, as on a fresh machine.
set(COURSE_RUNNER_FRESH sh "${COURSE_TARGET_DIR}/wine-run-fresh" "${CMAKE_BINARY_DIR}/wineprefix")

# Ctrl-C ends a program as Windows ends it (ctrl_c.cpp, linked into every program), which wine-run
# turns into the end that a Linux program has.
set(COURSE_IMAGE_SOURCES "${COURSE_TARGET_DIR}/ctrl_c.cpp")

# The C runtime writes stdout and stderr in text mode: each "\n" a program writes reaches a file
# or pipe as "\r\n" (a Windows console shows the same lines either way).
set(COURSE_NEWLINE CRLF)

# gdb under Wine is not dependable enough to test: the debugger sessions are the Linux targets'.
set(COURSE_NO_DEBUGGER "gdb under Wine is not dependable enough to test (the Linux targets and the boards have the debugger sessions)")
