# A case folder added to a lesson (expected/<case>/) is tested after the next build, with no new
# configure step: the lesson's record of its folder is made with CONFIGURE_DEPENDS globs
# (course_lesson_files() in cmake/Course.cmake), so the build configures again first. In a copy of
# the course: configured and one program built, then the case added, then that program built
# again (a plain cmake --build of it), and CTest must list and pass the new case; a case folder
# taken away again must be gone from the tests after the next build.
#   cmake -DSOURCE=<course> -DWORK=<folder> -DNINJA=<ninja> -P check_added_case.cmake
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/copy_course.cmake")
set(build "${WORK}/build")
set(lesson "${WORK}/course/02-IDE&Enviroment/Source_vscode")

# run(<command...>): runs it; what it said goes into said, and a failure stops the test with it.
function(run)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status
    TIMEOUT 300)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command} failed (${status}):\n${out}")
  endif()
  set(said "${out}" PARENT_SCOPE)
endfunction()
# listed(<variable>): the output tests of Velmora that CTest lists.
function(listed variable)
  run("${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -N -R "^output[.]Velmora[.]")
  set(${variable} "${said}" PARENT_SCOPE)
endfunction()

run("${CMAKE_COMMAND}" -S "${WORK}/course" -B "${build}" -G Ninja "-DCMAKE_MAKE_PROGRAM=${NINJA}")
run("${CMAKE_COMMAND}" --build "${build}" --target Velmora)
listed(before)
if(before MATCHES "added-case")
  message(FATAL_ERROR "the copy has a case added-case before it is added:\n${before}")
endif()

file(COPY "${lesson}/expected/run/stdout" DESTINATION "${lesson}/expected/added-case")
run("${CMAKE_COMMAND}" --build "${build}" --target Velmora)
listed(after)
if(NOT after MATCHES " output[.]Velmora[.]added-case\n")
  message(FATAL_ERROR "after a build, the added case is not tested:\n${after}")
endif()
run("${CMAKE_CTEST_COMMAND}" --test-dir "${build}" -R "^output[.]Velmora[.]added-case$" --output-on-failure)
message("${said}")

file(REMOVE_RECURSE "${lesson}/expected/added-case")
run("${CMAKE_COMMAND}" --build "${build}" --target Velmora)
listed(again)
if(again MATCHES "added-case")
  message(FATAL_ERROR "after a build, the case taken away is still tested:\n${again}")
endif()
