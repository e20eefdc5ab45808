# A student edits a header, or a lesson's main.cpp, and builds again: the objects that include it
# must be compiled again, and nothing else. This builds a copy of the course the way a student
# does, with Ninja, and holds Ninja's own records of each object's dependencies to the list the
# compiler gives for the same command.
#   cmake -DSOURCE=<course> [-DLESSON=<lesson folder, relative>] -DWORK=<scratch>
#         -DCOMPILER=<c++> -DNINJA=<ninja> -P check_rebuild.cmake
# Without LESSON the whole course is built as the presets build it (the lessons alone, without
# the tests); with LESSON that folder is configured on its own, with its build/ inside it, as
# its VS Code tasks do. Then:
#  - a second build has nothing to do;
#  - every object has the dependencies the compiler names for it recorded, each one a file that
#    exists (the source itself may be left out: the build statement names it);
#  - touching each file of the course an object includes, and each source, compiles again
#    exactly the objects that include it, after which there is again nothing to do.
cmake_minimum_required(VERSION 3.20)

# fail(<words...>): stops the test with the words as its message.
function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# run(<variable> <command...>): runs the command in the build folder; its output goes into
# <variable>, and a failure stops the test with it.
function(run variable)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${build}" OUTPUT_VARIABLE out
    ERROR_VARIABLE out RESULT_VARIABLE status TIMEOUT 300)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    fail("${command} failed (${status}):\n${out}")
  endif()
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

# nothing_to_do(<when>): stops the test if Ninja finds work in the build folder, saying when.
# Ninja runs for real: every build first checks that the lesson folders hold the files they held
# (CMake's CONFIGURE_DEPENDS, for a case folder added: cmake/Course.cmake), which a dry run (-n)
# cannot do and so counts as work; once checked, nothing else may be left.
function(nothing_to_do when)
  run(out "${NINJA}" -d explain)
  if(NOT out MATCHES "ninja: no work to do" OR out MATCHES "Re-running CMake")
    fail("${when}, Ninja still has work to do:\n${out}")
  endif()
endfunction()

# real(<variable> <path> <base>): the file <path> (relative to <base>) names.
function(real variable path base)
  file(REAL_PATH "${path}" path BASE_DIRECTORY "${base}")
  set(${variable} "${path}" PARENT_SCOPE)
endfunction()

# The copy: the whole course, or the course's cmake/ and targets/ and the lesson folder, in the
# same places; never a build folder.
file(REMOVE_RECURSE "${WORK}")
set(course "${WORK}/course")
if(LESSON)
  set(entries cmake targets "${LESSON}")
else()
  file(GLOB entries RELATIVE "${SOURCE}" "${SOURCE}/*")
  list(FILTER entries EXCLUDE REGEX "^(build|\\.git|tests)$")
endif()
foreach(entry IN LISTS entries)
  get_filename_component(parent "${course}/${entry}" DIRECTORY)
  file(COPY "${SOURCE}/${entry}" DESTINATION "${parent}" PATTERN "build" EXCLUDE)
endforeach()
if(LESSON)
  set(top "${course}/${LESSON}")
  set(build "${top}/build")
else()
  set(top "${course}")
  set(build "${WORK}/build")
endif()
file(MAKE_DIRECTORY "${build}")

run(out "${CMAKE_COMMAND}" -S "${top}" -B "${build}" -G Ninja "-DCMAKE_MAKE_PROGRAM=${NINJA}"
  "-DCMAKE_CXX_COMPILER=${COMPILER}" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
run(out "${NINJA}")
nothing_to_do("right after a build")

# What the compiler says each object depends on: its command again, with -M in place of the
# object (-MF writes the list where this test reads it).
file(READ "${build}/compile_commands.json" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
set(objects "")
set(files "")
foreach(i RANGE ${last})
  string(JSON command GET "${database}" ${i} command)
  string(JSON directory GET "${database}" ${i} directory)
  string(JSON source GET "${database}" ${i} file)
  separate_arguments(command UNIX_COMMAND "${command}")
  list(FIND command -o at)
  math(EXPR next "${at} + 1")
  list(GET command ${next} object)
  list(REMOVE_AT command ${next} ${at})
  list(REMOVE_ITEM command -c)
  set(list "${WORK}/compiler.d")
  execute_process(COMMAND ${command} -M -MF "${list}" WORKING_DIRECTORY "${directory}"
    OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("the compiler could not list what ${object} depends on:\n${err}")
  endif()
  file(READ "${list}" text)
  string(REGEX REPLACE "\\\\\r?\n" " " text "${text}")
  string(REGEX REPLACE "^[^\n]*: " "" text "${text}")
  string(STRIP "${text}" text)
  # A blank inside a path is written "\ " (the course's folder may hold one): kept, while the
  # blanks between the paths split them.
  string(REPLACE "\\ " "<blank>" text "${text}")
  string(REGEX REPLACE "[ \t\n]+" ";" paths "${text}")
  set(deps "")
  foreach(path IN LISTS paths)
    string(REPLACE "<blank>" " " path "${path}")
    string(REPLACE "\\#" "#" path "${path}")
    string(REPLACE "$$" "$" path "${path}")
    real(path "${path}" "${directory}")
    list(APPEND deps "${path}")
  endforeach()
  list(SORT deps)
  real(source "${source}" "${directory}")
  # The object's name in Ninja's records is its path relative to the build folder.
  file(RELATIVE_PATH object "${build}" "${directory}/${object}")
  list(APPEND objects "${object}")
  set(compiler_${i} "${deps}")
  set(source_${i} "${source}")
  list(APPEND files ${deps})
endforeach()

# What Ninja recorded, object by object.
run(records "${NINJA}" -t deps)
string(REPLACE ";" "\\;" records "${records}")
string(REGEX REPLACE "\n" ";" lines "${records}")
set(i -1)
foreach(line IN LISTS lines)
  if(line MATCHES "^(.+): #deps [0-9]+, deps mtime")
    list(FIND objects "${CMAKE_MATCH_1}" i)
    set(ninja_${i} "")
  elseif(line MATCHES "^    (.+)$" AND i GREATER -1)
    real(path "${CMAKE_MATCH_1}" "${build}")
    list(APPEND ninja_${i} "${path}")
  endif()
endforeach()
foreach(i RANGE ${last})
  list(GET objects ${i} object)
  set(expected "${compiler_${i}}")
  set(recorded "${ninja_${i}}")
  list(REMOVE_ITEM expected "${source_${i}}")
  list(REMOVE_ITEM recorded "${source_${i}}")
  list(SORT recorded)
  list(REMOVE_DUPLICATES recorded)
  if(NOT recorded STREQUAL expected OR NOT expected)
    set(missing "${expected}")
    set(extra "${recorded}")
    list(REMOVE_ITEM missing ${recorded})
    list(REMOVE_ITEM extra ${expected})
    list(JOIN missing "\n    " missing)
    list(JOIN extra "\n    " extra)
    fail("Ninja's records of what ${object} depends on are not the compiler's.\n"
      "  not recorded:\n    ${missing}\n  recorded, but no file the compiler names:\n    ${extra}")
  endif()
endforeach()

# Each file of the course that an object depends on (the generated ones of the build folder
# aside), touched in turn.
list(REMOVE_DUPLICATES files)
list(SORT files)
real(course_real "${course}" "${WORK}")
real(build_real "${build}" "${WORK}")
set(inside "")
foreach(file IN LISTS files)
  string(FIND "${file}" "${course_real}/" in_course)
  string(FIND "${file}" "${build_real}/" in_build)
  if(in_course EQUAL 0 AND NOT in_build EQUAL 0)
    list(APPEND inside "${file}")
  endif()
endforeach()
set(files "${inside}")
if(NOT files)
  fail("no object depends on a file of the course")
endif()
set(touched 0)
foreach(file IN LISTS files)
  set(expected "")
  foreach(i RANGE ${last})
    if(file IN_LIST compiler_${i})
      list(GET objects ${i} object)
      list(APPEND expected "${object}")
    endif()
  endforeach()
  list(SORT expected)
  # Let the clock move on from the last object written, as it does between two edits.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.05)
  file(TOUCH "${file}")
  run(out "${NINJA}")
  string(REGEX MATCHALL "Building CXX object [^\n]+" built "${out}")
  list(TRANSFORM built REPLACE "^Building CXX object " "")
  # (Ninja shows a path that the shell would need quoted in single quotes.)
  list(TRANSFORM built REPLACE "^'(.*)'$" "\\1")
  list(SORT built)
  if(NOT built STREQUAL expected)
    file(RELATIVE_PATH name "${course_real}" "${file}")
    list(JOIN expected "\n    " expected)
    list(JOIN built "\n    " built)
    if(built STREQUAL "")
      set(built "nothing")
    endif()
    fail("after touching ${name}, the build compiled\n    ${built}\n"
      "but the objects that include it are\n    ${expected}")
  endif()
  math(EXPR touched "${touched} + 1")
endforeach()
nothing_to_do("after the last of the rebuilds")
list(LENGTH objects count)
message(STATUS "${count} objects with their dependencies recorded; ${touched} files touched, each "
  "compiling again exactly the objects that include it")
