# What the tests know of the target this build is for, from its settings (cmake/Target.cmake) and
# its compiler, written into <build>/tests/target.cmake for the test scripts
# (harness/target.cmake.in names every fact).
include(CheckTypeSize)
check_type_size(int COURSE_INT_SIZE LANGUAGE CXX)
# The range of int, from its size (two's complement, as on every target of the course).
math(EXPR _bits "${COURSE_INT_SIZE} * 8 - 1")
math(EXPR COURSE_INT_MAX "(1 << ${_bits}) - 1")
math(EXPR COURSE_INT_MIN "-${COURSE_INT_MAX} - 1")
math(EXPR COURSE_INT_MAX_PLUS_1 "${COURSE_INT_MAX} + 1")
math(EXPR COURSE_INT_MIN_MINUS_1 "${COURSE_INT_MIN} - 1")

# How a record lays out an int: after a char, the int member starts at the next multiple of its
# alignment, so the record {char; int;} is that alignment plus the int. A lesson that prints a
# record's size, or its members' places, depends on it as on the int's size.
set(_record "${CMAKE_CURRENT_BINARY_DIR}/course-int-record.h")
file(CONFIGURE OUTPUT "${_record}" CONTENT "struct CourseIntRecord {\n    char c;\n    int i;\n};\n")
set(CMAKE_EXTRA_INCLUDE_FILES "${_record}")
check_type_size("struct CourseIntRecord" COURSE_INT_RECORD_SIZE LANGUAGE CXX)
unset(CMAKE_EXTRA_INCLUDE_FILES)
math(EXPR COURSE_INT_ALIGN "${COURSE_INT_RECORD_SIZE} - ${COURSE_INT_SIZE}")

# What a program says of a pipe whose reader has gone: the reason Linux gives, on every target,
# but where the host never tells the program why it took nothing (COURSE_WRITE_ERRORS_UNSEEN):
# there every lost write is an input/output error.
set(COURSE_CLOSED_PIPE_REASON "Broken pipe")
if(COURSE_WRITE_ERRORS_UNSEEN)
  set(COURSE_CLOSED_PIPE_REASON "Input/output error")
endif()

# How a program of the target runs: through its emulator when it is not this machine's.
set(COURSE_TEST_RUNNER "${CMAKE_CROSSCOMPILING_EMULATOR}")

# Programs of this machine are also run under valgrind's memcheck, which turns any memory error
# or leak into exit status 99 (and, with -q, prints nothing else). Not in a sanitized build: the
# two tools each want to watch the program alone; nor for 32-bit programs, for which valgrind
# needs debug symbols of the 32-bit C library that a 64-bit machine does not have.
find_program(COURSE_VALGRIND NAMES valgrind)
set(COURSE_MEMCHECK "")
set(COURSE_MEMCHECK_LEFT_OUT "")
if(CMAKE_CROSSCOMPILING)
  set(COURSE_MEMCHECK_LEFT_OUT "valgrind runs this machine's own programs only")
elseif(COURSE_SANITIZE)
  set(COURSE_MEMCHECK_LEFT_OUT "the sanitizers watch these programs, and each tool wants to watch alone")
elseif(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(COURSE_MEMCHECK_LEFT_OUT "valgrind needs debug symbols of the 32-bit C library, which a 64-bit machine has not")
elseif(NOT COURSE_VALGRIND)
  set(COURSE_MEMCHECK_LEFT_OUT "valgrind is missing: it comes with the Debian package valgrind")
else()
  set(COURSE_MEMCHECK "${COURSE_VALGRIND};-q;--error-exitcode=99;--leak-check=full;--errors-for-leak-kinds=all")
endif()

set(COURSE_TARGET_FACTS "${CMAKE_CURRENT_BINARY_DIR}/target.cmake")
configure_file(harness/target.cmake.in "${COURSE_TARGET_FACTS}" @ONLY)
set(COURSE_HARNESS "${CMAKE_CURRENT_SOURCE_DIR}/harness")

