# The table of a target's settings, cmake/target-settings.cmake, is the one the course reads: every
# setting of it is read somewhere outside the targets' own target.cmake (in the course's CMake,
# its tests, walks, bench or ./course), so that the table documents nothing that nothing uses.
# (That every setting a target gives is in the table, the configure step itself checks.)
#   cmake -DSOURCE=<course> -P check_settings.cmake
cmake_minimum_required(VERSION 3.20)
include("${SOURCE}/cmake/Target.cmake")
course_target_settings(settings)
file(GLOB_RECURSE files "${SOURCE}/cmake/*" "${SOURCE}/tests/*" "${SOURCE}/walks/*" "${SOURCE}/bench/*"
  "${SOURCE}/targets/shared/*")
list(APPEND files "${SOURCE}/course" "${SOURCE}/CMakeLists.txt")
# The code, not its comments: a line of a comment names a setting without reading it.
set(code "")
foreach(file IN LISTS files)
  if(file MATCHES "[.](cmake|txt|py|sh|js)$|/course$|/bench/run$")
    file(STRINGS "${file}" lines REGEX "^[ \t]*[^# \t]")
    string(APPEND code "${lines}\n")
  endif()
endforeach()
set(unread "")
foreach(setting IN LISTS settings)
  if(NOT code MATCHES "(^|[^A-Z0-9_])${setting}([^A-Z0-9_]|$)")
    list(APPEND unread ${setting})
  endif()
endforeach()
if(unread)
  list(JOIN unread ", " unread)
  message(FATAL_ERROR "cmake/target-settings.cmake has settings that the course never reads: ${unread}")
endif()
list(LENGTH settings count)
message("all ${count} settings of the table are read")
