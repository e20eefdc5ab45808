# A lesson folder copied out of the course tree: configuring it must stop with one message that
# says what it looks for, not CMake's bare "include could not find requested file".
#   cmake -DLESSON=<lesson folder> -DWORK=<folder> -DOUTSIDE=<folder out of every course>
#         -P check_lesson_alone.cmake
# A lesson looks for the course in every folder above it, so the copy goes where no folder above
# holds one (OUTSIDE, a temporary folder): the build folder itself is most often in the course.
# It configures with Ninja, as the course does: a machine set up by ./course has no make.
cmake_minimum_required(VERSION 3.20)
string(MD5 key "${WORK}")
set(copy "${OUTSIDE}/course-lesson-alone-${key}")
set(above "${copy}")
while(TRUE)
  if(EXISTS "${above}/cmake/Course.cmake")
    message(FATAL_ERROR "${above} holds a course, so ${copy} is not out of every course: give another OUTSIDE")
  endif()
  cmake_path(GET above PARENT_PATH parent)
  if(parent STREQUAL above)
    break()
  endif()
  set(above "${parent}")
endwhile()
file(REMOVE_RECURSE "${WORK}" "${copy}")
file(COPY "${LESSON}/" DESTINATION "${copy}/lesson" PATTERN "build" EXCLUDE)
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${copy}/lesson" -B "${copy}/build" -G Ninja
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
file(REMOVE_RECURSE "${copy}")
string(REGEX REPLACE "\n  +" " " said "${err}")
if(status EQUAL 0 OR NOT said MATCHES "This lesson builds with the course's settings, cmake/Course\\.cmake, and no folder above it holds them"
   OR said MATCHES "could not find requested file")
  message(FATAL_ERROR "configuring a lesson out of the course tree should stop and say what it looks for:\n${out}${err}")
endif()
