# The clang-tidy tests, one for each of the course's units: read by CTest each time it lists or
# runs the build's tests (TEST_INCLUDE_FILES, set by cmake/Analysis.cmake), from the compilation
# database that the build wrote, so that a unit added to the course is a test at once. One run
# over every unit took longer than its test's time on two cores beside the other suites; a unit
# alone takes seconds, and the suite spreads the units over all of its jobs. Each runs clang-tidy
# as the target clang-tidy's run-clang-tidy runs it (-quiet -p <build>, .clang-tidy found beside
# the sources).
#   COURSE_TIDY_DATABASE  the build's compile_commands.json
#   COURSE_TIDY_ROOT      the course's root, with a / at its end (only units inside it)
#   COURSE_TIDY_PROGRAM   clang-tidy
#   COURSE_TIDY_BUILD     the build folder
#   COURSE_TIDY_CMAKE     cmake (CTest knows no CMAKE_COMMAND)
if(NOT EXISTS "${COURSE_TIDY_DATABASE}")
  # No units to name: one test that fails and says why, not a suite that silently leaves them out.
  add_test(analysis.clang-tidy "${COURSE_TIDY_CMAKE}" -E echo
    "clang-tidy could not run: no ${COURSE_TIDY_DATABASE}: the build writes it (CMAKE_EXPORT_COMPILE_COMMANDS)")
  set_tests_properties(analysis.clang-tidy PROPERTIES LABELS analysis FAIL_REGULAR_EXPRESSION "could not run")
  return()
endif()
file(READ "${COURSE_TIDY_DATABASE}" _tidy_database)
string(JSON _tidy_count LENGTH "${_tidy_database}")
string(LENGTH "${COURSE_TIDY_ROOT}" _tidy_root_length)
set(_tidy_units "")
if(_tidy_count GREATER 0)
  math(EXPR _tidy_last "${_tidy_count} - 1")
  foreach(_tidy_index RANGE ${_tidy_last})
    string(JSON _tidy_file GET "${_tidy_database}" ${_tidy_index} file)
    string(JSON _tidy_directory GET "${_tidy_database}" ${_tidy_index} directory)
    if(NOT IS_ABSOLUTE "${_tidy_file}")
      set(_tidy_file "${_tidy_directory}/${_tidy_file}")
    endif()
    string(FIND "${_tidy_file}" "${COURSE_TIDY_ROOT}" _tidy_at)
    # (CTest reads this under its oldest policies: list(FIND), not if(IN_LIST).)
    list(FIND _tidy_units "${_tidy_file}" _tidy_known)
    # Only the course's own units, not GoogleTest's; a unit compiled for several programs once,
    # as run-clang-tidy takes it once.
    if(_tidy_at EQUAL 0 AND _tidy_known EQUAL -1)
      list(APPEND _tidy_units "${_tidy_file}")
    endif()
  endforeach()
endif()
foreach(_tidy_file IN LISTS _tidy_units)
  string(SUBSTRING "${_tidy_file}" ${_tidy_root_length} -1 _tidy_name)
  add_test("analysis.clang-tidy.${_tidy_name}" "${COURSE_TIDY_PROGRAM}" -quiet "-p=${COURSE_TIDY_BUILD}" "${_tidy_file}")
  # (Started early, after the suite's two longest: a unit of the tests, with GoogleTest's
  # headers, takes half a minute on a loaded machine.)
  set_tests_properties("analysis.clang-tidy.${_tidy_name}" PROPERTIES LABELS analysis COST 700
    WORKING_DIRECTORY "${COURSE_TIDY_ROOT}")
endforeach()
