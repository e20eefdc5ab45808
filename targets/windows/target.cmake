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

# The first program of a Wine session (wine-run), in the prefix, where wine-run finds it: built
# here, once for the build folder and again when its source changes, as the prefix is made here.
set(_start "${COURSE_WINEPREFIX}/drive_c/course/session-start.exe")
if(NOT EXISTS "${_start}" OR "${COURSE_TARGET_DIR}/session_start.cpp" IS_NEWER_THAN "${_start}")
  file(MAKE_DIRECTORY "${COURSE_WINEPREFIX}/drive_c/course")
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -static -s -o "${_start}"
      "${COURSE_TARGET_DIR}/session_start.cpp"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} could not build ${_start}: ${out}")
  endif()
endif()

# For the runners' tests: wine-run in a Wine session of its own, as on a fresh machine.
set(COURSE_RUNNER_FRESH sh "${COURSE_TARGET_DIR}/wine-run-fresh" "${COURSE_WINEPREFIX}")

# Ctrl-C ends a program as Windows ends it (ctrl_c.cpp), which wine-run turns into the end that a
# Linux program has.
function(course_platform_program target)
  target_sources(${target} PRIVATE "${COURSE_TARGET_DIR}/ctrl_c.cpp")
endfunction()

# The C runtime writes stdout and stderr in text mode: each "\n" a program writes reaches a file
# or pipe as "\r\n" (a Windows console shows the same lines either way).
set(COURSE_NEWLINE CRLF)

# gdb under Wine is not dependable enough to test: the debugger sessions are the Linux targets'.
set(COURSE_NO_DEBUGGER "gdb under Wine is not dependable enough to test (the Linux targets and the boards have the debugger sessions)")
