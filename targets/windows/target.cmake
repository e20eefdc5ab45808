# The Windows target's settings (cmake/Target.cmake says what each one means).
set(COURSE_TARGET_NAME "Windows x64")

# What the Windows build adds: the Wine prefix its programs run in, made once for the build
# folder when it is configured (Wine makes a prefix on first use, in about ten seconds, which
# programs started side by side by a test suite would each try at once).
if(NOT EXISTS "${COURSE_WINEPREFIX}/system.reg")
  message(STATUS "Making the Wine prefix ${COURSE_WINEPREFIX} (once for this build folder)")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${COURSE_WINEPREFIX}" WINEDEBUG=-all
      "${COURSE_TOOL_wine}" wineboot --init
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 300)
  if(NOT EXISTS "${COURSE_WINEPREFIX}/system.reg")
    message(FATAL_ERROR "Wine could not make its prefix (status ${status}): ${out}\n"
      "Wine's 64-bit part comes with the Debian package wine64 (sudo apt-get install wine wine64)")
  endif()
  # Make sure its server is gone before the tests start their own.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${COURSE_WINEPREFIX}" "${COURSE_TOOL_wineserver}" -w)
endif()

# The C runtime writes stdout and stderr in text mode: each "\n" a program writes reaches a file
# or pipe as "\r\n" (a Windows console shows the same lines either way).
set(COURSE_NEWLINE CRLF)

# gdb under Wine is not dependable enough to test: the debugger sessions are the Linux targets'.
set(COURSE_NO_DEBUGGER "gdb under Wine is not dependable enough to test (the Linux targets and the boards have the debugger sessions)")
