# The clang-tidy tests, one for each of the course's units: read by CTest each time it lists or
# runs the build's tests (TEST_INCLUDE_FILES, set by cmake/Analysis.cmake), from the compilation
# database that the build wrote, so that a unit added to the course is a test at once. One run
# over every unit took longer than its test's time on two cores beside the other suites; a unit
# alone takes seconds, and the suite spreads the units over all of its jobs. Each runs clang-tidy
# as the target clang-tidy's run-clang-tidy runs it (-quiet, .clang-tidy found beside the
# sources), on one compile command (cmake/clang-tidy-unit.cmake).
#   COURSE_TIDY_DATABASE  the build's compile_commands.json
#   COURSE_TIDY_ROOT      the course's root, with a / at its end (only units inside it)
#   COURSE_TIDY_PROGRAM   clang-tidy
#   COURSE_TIDY_BUILD     the build folder
#   COURSE_TIDY_CMAKE     cmake (CTest knows no CMAKE_COMMAND)
#   COURSE_TIDY_SCRIPTS   the folder of this file and clang-tidy-unit.cmake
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
# The course's own commands (not GoogleTest's): each its index, its unit, and the program it
# compiles the unit for (the folder CMake gives its objects, CMakeFiles/<program>.dir/).
set(_tidy_indexes "")
if(_tidy_count GREATER 0)
  math(EXPR _tidy_last "${_tidy_count} - 1")
  foreach(_tidy_index RANGE ${_tidy_last})
    string(JSON _tidy_file GET "${_tidy_database}" ${_tidy_index} file)
    string(JSON _tidy_directory GET "${_tidy_database}" ${_tidy_index} directory)
    string(JSON _tidy_command GET "${_tidy_database}" ${_tidy_index} command)
    if(NOT IS_ABSOLUTE "${_tidy_file}")
      set(_tidy_file "${_tidy_directory}/${_tidy_file}")
    endif()
    string(FIND "${_tidy_file}" "${COURSE_TIDY_ROOT}" _tidy_at)
    if(NOT _tidy_at EQUAL 0)
      continue()
    endif()
    set(_tidy_program "")
    if(_tidy_command MATCHES "CMakeFiles/([^/ ]+)[.]dir/")
      set(_tidy_program "${CMAKE_MATCH_1}")
    endif()
    list(APPEND _tidy_indexes ${_tidy_index})
    set(_tidy_file_${_tidy_index} "${_tidy_file}")
    set(_tidy_program_${_tidy_index} "${_tidy_program}")
    # How many commands compile the unit (its path as a key: it may hold brackets).
    string(MD5 _tidy_key "${_tidy_file}")
    if(NOT DEFINED _tidy_times_${_tidy_key})
      set(_tidy_times_${_tidy_key} 0)
    endif()
    math(EXPR _tidy_times_${_tidy_key} "${_tidy_times_${_tidy_key}} + 1")
  endforeach()
endif()
foreach(_tidy_index IN LISTS _tidy_indexes)
  set(_tidy_file "${_tidy_file_${_tidy_index}}")
  string(SUBSTRING "${_tidy_file}" ${_tidy_root_length} -1 _tidy_name)
  # A unit compiled for several programs is checked as each compiles it (the same as
  # run-clang-tidy): its test named for the program too.
  string(MD5 _tidy_key "${_tidy_file}")
  if(_tidy_times_${_tidy_key} GREATER 1 AND _tidy_program_${_tidy_index})
    string(APPEND _tidy_name "@${_tidy_program_${_tidy_index}}")
  endif()
  add_test("analysis.clang-tidy.${_tidy_name}" "${COURSE_TIDY_CMAKE}" "-DDATABASE=${COURSE_TIDY_DATABASE}"
    "-DINDEX=${_tidy_index}" "-DFILE=${_tidy_file}" "-DTIDY=${COURSE_TIDY_PROGRAM}"
    "-DWORK=${COURSE_TIDY_BUILD}/clang-tidy/${_tidy_index}" -P "${COURSE_TIDY_SCRIPTS}/clang-tidy-unit.cmake")
  # (Started early, after the suite's two longest: a unit of the tests, with GoogleTest's
  # headers, takes half a minute on a loaded machine.)
  set_tests_properties("analysis.clang-tidy.${_tidy_name}" PROPERTIES LABELS analysis COST 700
    WORKING_DIRECTORY "${COURSE_TIDY_ROOT}")
endforeach()
