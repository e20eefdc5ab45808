# The files that make a walk's trace, as recorder-files.txt beside this file lists them, for the
# build (walks/CMakeLists.txt) and its test (tests/walks/check_recorder_files.cmake).
include_guard(GLOBAL)
get_filename_component(COURSE_WALK_ROOT "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
set(COURSE_WALK_RECORDER_LIST "${CMAKE_CURRENT_LIST_DIR}/recorder-files.txt")

# course_walk_recorder(<variable>): their paths.
function(course_walk_recorder variable)
  file(STRINGS "${COURSE_WALK_RECORDER_LIST}" names REGEX "^[^#]")
  list(TRANSFORM names PREPEND "${COURSE_WALK_ROOT}/")
  set(${variable} ${names} PARENT_SCOPE)
endfunction()

# course_walk_unlisted(<variable> <build folder> <listed paths...> WORDS <words...>): the first file
# of the course among the words (of a command, or gdb's "source <file>") that the list leaves out,
# from the course's root; "" where it names them all. Files of the build folder, of any build
# folder in the course's build/ (the bench's own emulator) and of this machine are none of the
# course's.
function(course_walk_unlisted variable build)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "WORDS")
  set(listed "")
  foreach(file IN LISTS arg_UNPARSED_ARGUMENTS)
    file(REAL_PATH "${file}" file)
    list(APPEND listed "${file}")
  endforeach()
  file(REAL_PATH "${COURSE_WALK_ROOT}" root)
  file(REAL_PATH "${build}" build)
  foreach(word IN LISTS arg_WORDS)
    string(REGEX REPLACE "^source " "" word "${word}")
    if(NOT IS_ABSOLUTE "${word}" OR NOT EXISTS "${word}" OR IS_DIRECTORY "${word}")
      continue()
    endif()
    file(REAL_PATH "${word}" file)
    file(RELATIVE_PATH from_root "${root}" "${file}")
    file(RELATIVE_PATH from_build "${build}" "${file}")
    if(NOT from_root MATCHES "^(\\.\\.|build)/" AND from_build MATCHES "^\\.\\./" AND NOT file IN_LIST listed)
      set(${variable} "${from_root}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${variable} "" PARENT_SCOPE)
endfunction()
