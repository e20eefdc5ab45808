# Settings shared by every program of the course.
#
# Each lesson's CMakeLists.txt includes this file, so that a lesson folder builds the same way on
# its own (cmake -S <lesson folder> -B build) as inside the whole course. The guard makes the
# second and later includes do nothing.
include_guard(GLOBAL)

option(COURSE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(COURSE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  # The programs are meant to be stepped through in a debugger.
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

# One target carries the warning flags; every program and library of the course links it.
add_library(course_warnings INTERFACE)
target_compile_options(course_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wformat=2
  # A silent truncation is a mistake that costs dearly on a small target: say so at build time.
  # (-Wshadow stays off: the student-table lesson names its parameter after the table it fills.)
  -Wconversion -Wsign-conversion)
if(COURSE_WARNINGS_AS_ERRORS)
  target_compile_options(course_warnings INTERFACE -Werror)
endif()

add_library(course_sanitizers INTERFACE)
if(COURSE_SANITIZE)
  # No recovery: the first report ends the program, so that no test can pass over one.
  set(_course_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(course_sanitizers INTERFACE ${_course_sanitize_flags})
  target_link_options(course_sanitizers INTERFACE ${_course_sanitize_flags})
endif()

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "cortex-m3")
  include("${CMAKE_CURRENT_LIST_DIR}/cortex-m3/board.cmake")
endif()

# The language level of every unit of the course.
set(COURSE_CXX_STANDARD 17)

# Every program lands in bin/ of the build tree, whichever lesson folder it comes from.
set(COURSE_BIN_DIR "${CMAKE_BINARY_DIR}/bin")

# course_target(<target>): the course's language level, warnings and output folder for one
# program or library.
function(course_target target)
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD ${COURSE_CXX_STANDARD}
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF
    RUNTIME_OUTPUT_DIRECTORY "${COURSE_BIN_DIR}")
  target_link_libraries(${target} PRIVATE course_warnings course_sanitizers)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE" AND COMMAND course_target_platform)
    # A cross toolchain adds what a bare board needs (start-up code, map file).
    course_target_platform(${target})
  endif()
endfunction()

set(COURSE_SUPPORT_DIR "${CMAKE_CURRENT_LIST_DIR}/support")

# course_program(<target>): a lesson's program. Besides course_target(), the course keeps a list
# of its programs, in the order the lessons are added, for the tour of the whole course, and
# adds a unit of its own that turns lost output into a failure (support/output_check.cpp).
function(course_program target)
  course_target(${target})
  set(check "${CMAKE_CURRENT_BINARY_DIR}/${target}-output-check.cpp")
  file(CONFIGURE OUTPUT "${check}" CONTENT
    "#define COURSE_PROGRAM_NAME \"${target}\"\n#include \"${COURSE_SUPPORT_DIR}/output_check.cpp\" // NOLINT(bugprone-suspicious-include): one copy a program, with its name\n")
  target_sources(${target} PRIVATE "${check}")
  set_property(GLOBAL APPEND PROPERTY COURSE_PROGRAMS "${target}")
  set_property(GLOBAL PROPERTY COURSE_LESSON_${target} "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
