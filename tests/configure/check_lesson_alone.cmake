# A lesson folder copied out of the course tree: configuring it must stop with one message that
# says where the course's settings must be, not CMake's bare "include could not find requested
# file".
#   cmake -DLESSON=<lesson folder> -DWORK=<folder> -P check_lesson_alone.cmake
# It configures with Ninja, as the course does: a machine set up by ./course has no make.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(COPY "${LESSON}/" DESTINATION "${WORK}/lesson" PATTERN "build" EXCLUDE)
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/lesson" -B "${WORK}/build" -G Ninja
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
string(REGEX REPLACE "\n  +" " " said "${err}")
if(status EQUAL 0 OR NOT said MATCHES "This lesson builds with the course's settings, which must be at (\\.\\./)+cmake/Course\\.cmake from its folder"
   OR said MATCHES "could not find requested file")
  message(FATAL_ERROR "configuring a lesson out of the course tree should stop and say where the course's settings must be:\n${out}${err}")
endif()
