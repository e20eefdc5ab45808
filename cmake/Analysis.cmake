# Static analysis and formatting, as targets of any build folder of this machine:
#   clang-tidy     the checks of .clang-tidy over every course unit that this build compiles
#                  (as tests, one for each unit: cmake/clang-tidy-tests.cmake)
#   cppcheck       cppcheck over the same units (findings kept on purpose: .cppcheck-suppressions)
#   format-check   fails if a source strays from .clang-format's style
#   format         rewrites the sources in that style
# Both analysers read compile_commands.json, which the presets ask for. None takes the terminal:
# one build can run them side by side, each one's output shown when it ends.
#
# With COURSE_ANALYSIS_TESTS (the clang preset's), each is a test too (label analysis), so that
# ./course test-clang runs them beside its other tests rather than after them all: they only read
# the sources and the build's list of units.
include_guard(GLOBAL)
option(COURSE_ANALYSIS_TESTS "Run clang-tidy, cppcheck and the format check as tests too" OFF)
# course_analysis(<name> <what it does> <command...> [TARGET_ONLY]): the target <name>, and the
# test analysis.<name> where the build has them (not with TARGET_ONLY: its tests are made
# otherwise). (Each is started before the other tests: started last, one analysis alone was the
# suite's last minutes. It holds one of the suite's jobs, whatever it runs: CTest starts a test
# that wants more only when that many are free at once, at the end.)
function(course_analysis name comment)
  cmake_parse_arguments(PARSE_ARGV 2 arg "TARGET_ONLY" "" "")
  add_custom_target(${name} COMMAND ${arg_UNPARSED_ARGUMENTS} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    VERBATIM COMMENT "${comment}")
  if(COURSE_ANALYSIS_TESTS AND NOT arg_TARGET_ONLY)
    add_test(NAME analysis.${name} COMMAND ${arg_UNPARSED_ARGUMENTS}
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    set_tests_properties(analysis.${name} PROPERTIES LABELS analysis COST 1000)
  endif()
endfunction()

# Only the course's own units, not GoogleTest's: the path of the tree, as a regular expression.
string(REGEX REPLACE "([][+.*()^$?|\\\\{}])" "\\\\\\1" _course_root_regex "${PROJECT_SOURCE_DIR}/")

find_program(COURSE_RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
find_program(COURSE_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
if(COURSE_RUN_CLANG_TIDY AND COURSE_CLANG_TIDY)
  # The target runs them all, with every core; the tests one unit each, spread over the suite's
  # jobs, read from the compilation database when CTest starts (cmake/clang-tidy-tests.cmake).
  course_analysis(clang-tidy "clang-tidy over the course's units"
    "${COURSE_RUN_CLANG_TIDY}" -quiet -clang-tidy-binary "${COURSE_CLANG_TIDY}" -p "${CMAKE_BINARY_DIR}"
    "^${_course_root_regex}" TARGET_ONLY)
  if(COURSE_ANALYSIS_TESTS)
    set(_course_tidy_tests "${CMAKE_BINARY_DIR}/clang-tidy-tests.cmake")
    file(CONFIGURE OUTPUT "${_course_tidy_tests}" CONTENT [[
set(COURSE_TIDY_DATABASE [==[@CMAKE_BINARY_DIR@/compile_commands.json]==])
set(COURSE_TIDY_ROOT [==[@PROJECT_SOURCE_DIR@/]==])
set(COURSE_TIDY_PROGRAM [==[@COURSE_CLANG_TIDY@]==])
set(COURSE_TIDY_BUILD [==[@CMAKE_BINARY_DIR@]==])
set(COURSE_TIDY_CMAKE [==[@CMAKE_COMMAND@]==])
set(COURSE_TIDY_SCRIPTS [==[@CMAKE_CURRENT_LIST_DIR@]==])
include([==[@CMAKE_CURRENT_LIST_DIR@/clang-tidy-tests.cmake]==])
]] @ONLY)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY TEST_INCLUDE_FILES "${_course_tidy_tests}")
  endif()
endif()

# cppcheck's checks: warning, style, performance and portability. Not enabled:
#   unusedFunction - the alarm library's Sensor_GetValue is part of its interface though the
#                    lesson's program never calls it, and the lesson functions are called from
#                    the tests, which cppcheck sees as other programs;
#   information    - notes about system headers cppcheck did not open, not faults.
find_program(COURSE_CPPCHECK NAMES cppcheck)
if(COURSE_CPPCHECK)
  course_analysis(cppcheck "cppcheck over the course's units"
    "${COURSE_CPPCHECK}" "--project=${CMAKE_BINARY_DIR}/compile_commands.json" "-i/usr/src" --std=c++${CMAKE_CXX_STANDARD} --enable=warning,style,performance,portability
    --inline-suppr "--suppressions-list=${PROJECT_SOURCE_DIR}/.cppcheck-suppressions"
    --error-exitcode=1 -q)
endif()

find_program(COURSE_CLANG_FORMAT NAMES clang-format clang-format-14)
if(COURSE_CLANG_FORMAT)
  file(GLOB_RECURSE _course_sources "${PROJECT_SOURCE_DIR}/*.cpp" "${PROJECT_SOURCE_DIR}/*.h")
  # Leave out build folders, the course's or a student's inside a lesson folder.
  list(FILTER _course_sources EXCLUDE REGEX "^${_course_root_regex}(.*/)?build/")
  course_analysis(format-check "Checking that every source follows .clang-format"
    "${COURSE_CLANG_FORMAT}" --dry-run --Werror ${_course_sources})
  add_custom_target(format
    COMMAND "${COURSE_CLANG_FORMAT}" -i ${_course_sources}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" VERBATIM
    COMMENT "Formatting every source with .clang-format")
endif()
