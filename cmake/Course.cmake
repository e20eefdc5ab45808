# Settings shared by every program of the course.
#
# Each lesson's CMakeLists.txt includes this file, so that a lesson folder also configures on its
# own inside the course tree (cmake -S <lesson folder> -B build, as the VS Code settings do). The
# guard makes the second and later includes do nothing.
include_guard(GLOBAL)

option(COURSE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(COURSE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  # The programs are meant to be stepped through in a debugger.
  set(CMAKE_BUILD_TYPE Debug CACHE STRING "Build type" FORCE)
endif()

# The target this build is for, from its folder in targets/ (Target.cmake says what a target is).
include("${CMAKE_CURRENT_LIST_DIR}/Target.cmake")

# The language level of every unit of the course: C++17, the level its files are written for
# (the IDE projects and the READMEs name it too, and their tests hold them to it). Another level
# can be chosen when configuring: -DCMAKE_CXX_STANDARD=20. A target whose compiler cannot do 17
# names its own level in its target.cmake (COURSE_TARGET_CXX_STANDARD).
set(COURSE_DEFAULT_CXX_STANDARD 17)
set(_course_level ${COURSE_DEFAULT_CXX_STANDARD})
if(COURSE_TARGET_CXX_STANDARD)
  set(_course_level ${COURSE_TARGET_CXX_STANDARD})
endif()
set(CMAKE_CXX_STANDARD ${_course_level} CACHE STRING "The course's language level")
set(CMAKE_CXX_STANDARD_REQUIRED ON)
if(NOT DEFINED CMAKE_CXX_EXTENSIONS)
  set(CMAKE_CXX_EXTENSIONS OFF)
endif()

# COURSE_CXX_VERSION: the value of __cplusplus at that level, as the compiler itself predefines
# it (build-info prints it), asked with the very flag CMake will pass.
if(CMAKE_CXX_EXTENSIONS)
  set(_course_std_flag "${CMAKE_CXX${CMAKE_CXX_STANDARD}_EXTENSION_COMPILE_OPTION}")
else()
  set(_course_std_flag "${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION}")
endif()
if(NOT _course_std_flag)
  message(FATAL_ERROR "CMAKE_CXX_STANDARD is ${CMAKE_CXX_STANDARD}, a language level that "
    "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} has no flag for: choose one it has (17 is the course's)")
endif()
# (The compiler reads an empty file of the build folder: no name of a null device serves every
# host that CMake runs on.)
set(_course_empty "${CMAKE_BINARY_DIR}/CMakeFiles/course-empty.cpp")
file(WRITE "${_course_empty}" "")
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" ${_course_std_flag} -dM -E -x c++ "${_course_empty}"
  OUTPUT_VARIABLE _course_macros ERROR_VARIABLE _course_error RESULT_VARIABLE _course_status)
if(NOT _course_status EQUAL 0 OR NOT _course_macros MATCHES "#define __cplusplus ([0-9]+)L")
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} ${_course_std_flag} does not work: ${_course_error}")
endif()
set(COURSE_CXX_VERSION ${CMAKE_MATCH_1})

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

# A program loads only the shared libraries it calls (no C++ library for a program that uses only
# the C library's functions): Debian's toolchain does so by default, others may not.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,--as-needed" COURSE_LINKER_AS_NEEDED)
add_library(course_linking INTERFACE)
if(COURSE_LINKER_AS_NEEDED)
  target_link_options(course_linking INTERFACE "-Wl,--as-needed")
endif()

# Every program lands in bin/ of the build tree, whichever lesson folder it comes from.
set(COURSE_BIN_DIR "${CMAKE_BINARY_DIR}/bin")

# course_lesson(<lesson folder>): adds a lesson folder to the course (the root CMakeLists.txt has
# one such line for each lesson). It looks at the folder once (course_lesson_files()), then adds
# it. Its build folder has the lesson folder's name with "_" for each character that a shell
# needs quoted ("&", "(", ")" and the like): CMake quotes the path of an object's dependency file
# for the shell when it holds one, and Ninja then looks for a file whose name begins with a
# quote, finds none, and records no header for the object, so that an edited header would not be
# compiled again.
function(course_lesson folder)
  course_lesson_files("${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
  string(REGEX REPLACE "[^A-Za-z0-9_./+-]" "_" build "${folder}")
  add_subdirectory("${folder}" "${build}")
endfunction()

# course_lesson_files(<lesson folder>): what the lesson folder holds, looked at once for every
# test and tool of the course (a lesson folder configured on its own is looked at by
# course_program()). The globs are CONFIGURE_DEPENDS: a file or case folder added to a lesson
# (expected/<case>/) is seen by the next build, which configures again first.
function(course_lesson_files folder)
  string(MD5 key "${folder}")
  get_property(seen GLOBAL PROPERTY COURSE_FOLDER_${key} SET)
  if(seen)
    return()
  endif()
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*")
  file(GLOB cases LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/expected/*")
  file(GLOB case_files CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/expected/*/*")
  file(GLOB_RECURSE libraries CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/Libs/*.cpp")
  set(directories "")
  foreach(case IN LISTS cases)
    if(IS_DIRECTORY "${folder}/${case}")
      list(APPEND directories "${case}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY COURSE_FOLDER_${key} "${entries}")
  set_property(GLOBAL PROPERTY COURSE_FOLDER_CASES_${key} "${directories}")
  set_property(GLOBAL PROPERTY COURSE_FOLDER_CASE_FILES_${key} "${case_files}")
  set_property(GLOBAL PROPERTY COURSE_FOLDER_LIBRARIES_${key} "${libraries}")
endfunction()

# course_lesson_record(<program> <lesson folder>): the lesson's record, from what its folder holds
# (course_lesson_files()), which every test and tool reads with course_lesson_get() and
# course_programs_of_kind() instead of looking at the folder again:
#   FOLDER         the lesson folder
#   README         its README.md ("" when it has none)
#   LOOK_FOR       the line of its README that says what to look for in its program, the first
#                  that starts "Look for " or "Look at " ("" when it has none; look-for.cmake)
#   CASES          its case folders (expected/<case>/, each a test of its output), run first
#   SESSION        <program>.gdb, its debugger session ("" when it has none)
#   VARIANTS       the builds of it whose session must stop saying why (<program>.gdb.<variant>.expected)
#   WALK           memory-walk.py, what its memory walk promises ("" when it has none)
#   VSCODE         its .vscode folder ("" when it has none)
#   CODEBLOCKS     <program>.cbp, its Code::Blocks project ("" when it has none)
#   SAMPLE         sample-session.txt, what the tour types into it ("" when it has none)
#   INPUTS         the standard inputs of its cases (stdin, stdin.in) and its sample session
#   UNITS          its own sources: main.cpp and its libraries' (Libs/)
# and the kinds of program it is:
#   READS_INPUT    it reads its input (a case gives it some, or a sample session)
#   PRINTS_NOTHING its run prints nothing (expected/run/stdout is empty): its memory is shown in
#                  the debugger
#   PRINTS_TEXT    it prints the same text on every build of a target: its run case is text
#                  (stdout, stdout.in, stdout.cpp), not a script for addresses or a date
function(course_lesson_record program folder)
  course_lesson_files("${folder}")
  string(MD5 key "${folder}")
  get_property(entries GLOBAL PROPERTY COURSE_FOLDER_${key})
  get_property(cases GLOBAL PROPERTY COURSE_FOLDER_CASES_${key})
  get_property(case_files GLOBAL PROPERTY COURSE_FOLDER_CASE_FILES_${key})
  get_property(libraries GLOBAL PROPERTY COURSE_FOLDER_LIBRARIES_${key})
  set_property(GLOBAL PROPERTY COURSE_LESSON_FOLDER_${program} "${folder}")
  set(fields README SESSION WALK VSCODE CODEBLOCKS SAMPLE)
  set(names README.md ${program}.gdb memory-walk.py .vscode ${program}.cbp sample-session.txt)
  foreach(field entry IN ZIP_LISTS fields names)
    set(value "")
    if(entry IN_LIST entries)
      set(value "${folder}/${entry}")
    endif()
    set_property(GLOBAL PROPERTY COURSE_LESSON_${field}_${program} "${value}")
  endforeach()
  get_property(readme GLOBAL PROPERTY COURSE_LESSON_README_${program})
  course_look_for(look_for "${readme}")
  set_property(GLOBAL PROPERTY COURSE_LESSON_LOOK_FOR_${program} "${look_for}")
  # The run case first: it is the one every target runs.
  list(REMOVE_ITEM cases expected/run)
  if(EXISTS "${folder}/expected/run")
    list(PREPEND cases expected/run)
  endif()
  list(TRANSFORM cases PREPEND "${folder}/")
  set_property(GLOBAL PROPERTY COURSE_LESSON_CASES_${program} "${cases}")
  set(variants "")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^${program}\\.gdb\\.(.+)\\.expected$")
      list(APPEND variants "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY COURSE_LESSON_VARIANTS_${program} "${variants}")
  set(inputs "")
  foreach(file IN LISTS case_files)
    if(file MATCHES "/stdin(\\.in)?$")
      list(APPEND inputs "${folder}/${file}")
    endif()
  endforeach()
  if("sample-session.txt" IN_LIST entries)
    list(APPEND inputs "${folder}/sample-session.txt")
  endif()
  set_property(GLOBAL PROPERTY COURSE_LESSON_INPUTS_${program} "${inputs}")
  set(units "")
  if("main.cpp" IN_LIST entries)
    set(units "${folder}/main.cpp")
  endif()
  list(TRANSFORM libraries PREPEND "${folder}/")
  set_property(GLOBAL PROPERTY COURSE_LESSON_UNITS_${program} ${units} ${libraries})
  _course_lesson_kinds(${program} "${folder}" "${case_files}" "${inputs}")
endfunction()

# _course_lesson_kinds(<program> <lesson folder> <its case files> <its inputs>): the kinds of
# program it is, for course_lesson_record().
function(_course_lesson_kinds program folder case_files inputs)
  set(kinds "")
  if(inputs)
    list(APPEND kinds READS_INPUT)
  endif()
  if("expected/run/stdout" IN_LIST case_files)
    file(SIZE "${folder}/expected/run/stdout" size)
    if(size EQUAL 0)
      list(APPEND kinds PRINTS_NOTHING)
    else()
      list(APPEND kinds PRINTS_TEXT)
    endif()
  elseif("expected/run/stdout.in" IN_LIST case_files OR "expected/run/stdout.cpp" IN_LIST case_files)
    list(APPEND kinds PRINTS_TEXT)
  endif()
  set_property(GLOBAL PROPERTY COURSE_LESSON_KINDS_${program} "${kinds}")
endfunction()

# course_lesson_get(<variable> <program> <field>): one field of <program>'s lesson record.
function(course_lesson_get variable program field)
  get_property(known GLOBAL PROPERTY COURSE_LESSON_FOLDER_${program} SET)
  if(NOT known)
    message(FATAL_ERROR "no lesson's program is called ${program}")
  endif()
  get_property(value GLOBAL PROPERTY COURSE_LESSON_${field}_${program})
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# course_programs_of_kind(<variable> <kind>...): the course's programs, in course order, that are
# of every kind named (READS_INPUT, PRINTS_NOTHING, PRINTS_TEXT; SESSION, WALK, VSCODE,
# CODEBLOCKS for a lesson that has one).
function(course_programs_of_kind variable)
  get_property(programs GLOBAL PROPERTY COURSE_PROGRAMS)
  set(chosen "")
  foreach(program IN LISTS programs)
    get_property(kinds GLOBAL PROPERTY COURSE_LESSON_KINDS_${program})
    set(all TRUE)
    foreach(kind IN LISTS ARGN)
      if(kind MATCHES "^(SESSION|WALK|VSCODE|CODEBLOCKS)$")
        get_property(has GLOBAL PROPERTY COURSE_LESSON_${kind}_${program})
      elseif(kind IN_LIST kinds)
        set(has TRUE)
      else()
        set(has "")
      endif()
      if(NOT has)
        set(all FALSE)
      endif()
    endforeach()
    if(all)
      list(APPEND chosen ${program})
    endif()
  endforeach()
  set(${variable} ${chosen} PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/look-for.cmake")

set(COURSE_NINJA_DEPFILE "${CMAKE_CURRENT_LIST_DIR}/ninja-depfile.cmake")
# course_ninja_depfile(<target> <folders...>): with Ninja, when one of the folders holds a
# character that Ninja cannot read in a dependency file ("&" above all), every compile of
# <target> goes through ninja-depfile.cmake, which writes those paths in a form Ninja reads
# (it says why); without it such an object is compiled again on every build.
function(course_ninja_depfile target)
  if(NOT CMAKE_GENERATOR MATCHES "Ninja" OR CMAKE_CXX_DEPFILE_FORMAT STREQUAL "msvc")
    return()
  endif()
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(launcher MATCHES "ninja-depfile[.]cmake")
    return()
  endif()
  foreach(folder IN LISTS ARGN)
    if(folder MATCHES "[&'\"|;<>*?^`]")
      if(NOT launcher)
        set(launcher "")
      endif()
      set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND}" -P "${COURSE_NINJA_DEPFILE}" -- ${launcher})
      return()
    endif()
  endforeach()
endfunction()

# course_common_settings(<target>): what every program and library of the course is built with:
# the language level, the warnings, the sanitizers when asked for, --as-needed, the bin/ folder,
# dependency files that Ninja reads, and for an executable what the target's platform adds.
function(course_common_settings target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${COURSE_BIN_DIR}")
  target_link_libraries(${target} PRIVATE course_warnings course_sanitizers course_linking)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  course_ninja_depfile(${target} "${source_dir}" "${binary_dir}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    course_platform_program(${target})
  endif()
endfunction()

# course_program(<target>): a lesson's program. Besides the common settings it gets a unit of
# the course's own that turns lost output into a failure (targets/shared/image/output_check.cpp), and it is
# entered in the course's list of programs, in the order the lessons are added, with its lesson
# folder and the record of what that folder holds: the tour and every test of the course find the
# lessons there.
function(course_program target)
  # What the lesson itself gave its program, before the course adds its own units: the recipe of
  # its unoptimised twin (course_debug_program()).
  foreach(property IN ITEMS SOURCES LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(value ${target} ${property})
    if(NOT value)
      set(value "")
    endif()
    set_property(TARGET ${target} PROPERTY COURSE_LESSON_${property} "${value}")
  endforeach()
  course_common_settings(${target})
  if(COURSE_CHECKS_OUTPUT)
    set(check "${CMAKE_CURRENT_BINARY_DIR}/${target}-output-check.cpp")
    file(CONFIGURE OUTPUT "${check}" CONTENT
      "#define COURSE_PROGRAM_NAME \"${target}\"\n#include \"${COURSE_SHARED_DIR}/image/output_check.cpp\" // NOLINT(bugprone-suspicious-include): one copy a program, with its name\n")
    target_sources(${target} PRIVATE "${check}")
  endif()
  set_property(GLOBAL APPEND PROPERTY COURSE_PROGRAMS "${target}")
  course_lesson_record(${target} "${CMAKE_CURRENT_SOURCE_DIR}")
  course_debug_program(${target})
endfunction()

# course_debug_program(<program>): the target debug-<program>, the lesson's program as an IDE's
# Debug configuration builds it (without optimisation, -O0, with the target's own debug flags),
# with the target's own toolchain, console and board, into bin/debug/<program>. A debugger shows
# that build truthfully: every variable of the lesson in memory from the start of its function,
# every call of the source made, every line a step. The memory walks, the debugger sessions and
# the tour's sessions run it; the image for flash, the footprint and the bench stay the build's
# own. Where the build is a Debug build already, debug-<program> is the program itself (an alias).
# It is built with the course (all) where the lesson has a walk or a debugger session, otherwise
# only when asked for (cmake --build <build folder> --target debug-<program>).
function(course_debug_program program)
  if(TARGET debug-${program})
    return()
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  if(type STREQUAL "DEBUG")
    add_executable(debug-${program} ALIAS ${program})
    return()
  endif()
  set(all EXCLUDE_FROM_ALL)
  course_lesson_get(walk ${program} WALK)
  course_lesson_get(session ${program} SESSION)
  if(walk OR session)
    set(all "")
  endif()
  get_target_property(binary_dir ${program} BINARY_DIR)
  _course_debug_get(sources ${program} SOURCES)
  _course_debug_get(libraries ${program} LINK_LIBRARIES)
  add_executable(debug-${program} ${all} ${sources})
  set(twins "")
  foreach(library IN LISTS libraries)
    _course_debug_library(twin ${library} "${binary_dir}")
    list(APPEND twins ${twin})
  endforeach()
  if(twins)
    target_link_libraries(debug-${program} PRIVATE ${twins})
  endif()
  course_common_settings(debug-${program})
  set_target_properties(debug-${program} PROPERTIES OUTPUT_NAME ${program}
    RUNTIME_OUTPUT_DIRECTORY "${COURSE_BIN_DIR}/debug")
  if(COURSE_CHECKS_OUTPUT AND EXISTS "${binary_dir}/${program}-output-check.cpp")
    target_sources(debug-${program} PRIVATE "${binary_dir}/${program}-output-check.cpp")
  endif()
  _course_debug_flags(debug-${program} ${program})
endfunction()

# _course_debug_library(<variable> <library> <folder>): what the twin links instead of <library>:
# a lesson's own library built unoptimised too, debug-<library>, apart from the one the program
# links (its archive in <folder>/debug, under the same name); anything else as it is.
function(_course_debug_library variable library folder)
  set(${variable} ${library} PARENT_SCOPE)
  if(NOT TARGET ${library} OR library MATCHES "^course_")
    return()
  endif()
  get_target_property(kind ${library} TYPE)
  if(NOT kind STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  set(${variable} debug-${library} PARENT_SCOPE)
  if(TARGET debug-${library})
    return()
  endif()
  _course_debug_get(sources ${library} SOURCES)
  add_library(debug-${library} STATIC EXCLUDE_FROM_ALL ${sources})
  get_target_property(name ${library} OUTPUT_NAME)
  if(NOT name)
    set(name ${library})
  endif()
  get_target_property(public ${library} INTERFACE_INCLUDE_DIRECTORIES)
  if(public)
    target_include_directories(debug-${library} PUBLIC ${public})
  endif()
  set_target_properties(debug-${library} PROPERTIES OUTPUT_NAME ${name}
    ARCHIVE_OUTPUT_DIRECTORY "${folder}/debug")
  course_common_settings(debug-${library})
  _course_debug_flags(debug-${library} ${library})
endfunction()

# _course_debug_get(<variable> <target> <property>): what the lesson gave <target> itself, as
# course_program() noted it before the course's additions (a library: the property itself);
# SOURCES as full paths.
function(_course_debug_get variable target property)
  get_target_property(noted ${target} COURSE_LESSON_SOURCES)
  if(noted)
    get_target_property(value ${target} COURSE_LESSON_${property})
  else()
    get_target_property(value ${target} ${property})
  endif()
  if(NOT value)
    set(value "")
  endif()
  if(property STREQUAL "SOURCES")
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(sources "")
    foreach(source IN LISTS value)
      if(NOT IS_ABSOLUTE "${source}" AND NOT source MATCHES "^[$]<")
        set(source "${source_dir}/${source}")
      endif()
      list(APPEND sources "${source}")
    endforeach()
    set(value "${sources}")
  endif()
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# _course_debug_flags(<twin> <target>): the twin of <target> gets <target>'s own include folders,
# definitions and options, then no optimisation and the target's Debug flags (its toolchain's
# CMAKE_CXX_FLAGS_DEBUG: -g, and the debug format a board's gdb reads), after the build type's
# own, so that they are the ones that count; NDEBUG undone, as a Debug build has it.
function(_course_debug_flags twin target)
  _course_debug_get(folders ${target} INCLUDE_DIRECTORIES)
  _course_debug_get(definitions ${target} COMPILE_DEFINITIONS)
  _course_debug_get(options ${target} COMPILE_OPTIONS)
  if(folders)
    target_include_directories(${twin} PRIVATE ${folders})
  endif()
  if(definitions)
    target_compile_definitions(${twin} PRIVATE ${definitions})
  endif()
  if(options)
    target_compile_options(${twin} PRIVATE ${options})
  endif()
  separate_arguments(debug_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS_DEBUG}")
  target_compile_options(${twin} PRIVATE -O0 ${debug_flags} -UNDEBUG)
endfunction()

# course_shell_words(<variable> <words...>): the words quoted for a POSIX shell, one after
# another, each followed by a blank: for a command that a shell will read (gdb's "target remote |",
# a script the build writes), whatever blanks, brackets or quotes the paths in it hold.
function(course_shell_words variable)
  set(quoted "")
  foreach(word IN LISTS ARGN)
    string(REPLACE "'" "'\\''" word "${word}")
    string(APPEND quoted "'${word}' ")
  endforeach()
  set(${variable} "${quoted}" PARENT_SCOPE)
endfunction()

# course_write_script(<file> <text>): writes a shell script that the build makes for a student
# (run, flash), the @names@ in <text> replaced by the caller's variables, and makes it runnable.
# It is written beside and renamed, so that a script never stands half written.
function(course_write_script file text)
  file(CONFIGURE OUTPUT "${file}.in" @ONLY CONTENT "${text}")
  file(CHMOD "${file}.in" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(RENAME "${file}.in" "${file}")
endfunction()

# course_program_script(<name> <what it does> [PROGRAMS <programs...>] [BEFORE <variable>]
#                       COMMAND <command...>)
# The script <build folder>/<name> <program>, which does that to one of this build's programs, once
# it is built, by running the command with the program's file after it (run, flash). It takes the
# programs named (by default the course's own, in course order) and nothing else: no other file
# of bin/ (a test's or the bench's program), no path to another build's program. BEFORE names a
# variable that holds shell text to run first, with the program's name in $1 (what the run script
# says of a program that prints nothing; a variable, as its ";;" would split an argument).
function(course_program_script name what)
  cmake_parse_arguments(arg "" "BEFORE" "PROGRAMS;COMMAND" ${ARGN})
  if(NOT arg_PROGRAMS)
    get_property(arg_PROGRAMS GLOBAL PROPERTY COURSE_PROGRAMS)
  endif()
  list(JOIN arg_PROGRAMS " " names)
  course_shell_words(cases ${arg_PROGRAMS})
  string(STRIP "${cases}" cases)
  string(REPLACE "' '" "' | '" cases "${cases}")
  course_shell_words(command ${arg_COMMAND})
  course_shell_words(bin "${COURSE_BIN_DIR}")
  # How to build a program that is not built yet, from the course's root when the build folder
  # is inside it.
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
  if(folder MATCHES "^[.][.]/" OR IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_BINARY_DIR}")
  endif()
  course_shell_words(folder "${folder}")
  set(before "")
  if(arg_BEFORE)
    set(before "${${arg_BEFORE}}")
  endif()
  course_write_script("${CMAKE_BINARY_DIR}/${name}" [=[#!/bin/sh
# @name@ <program>: @what@
# (Written by the course's build, cmake/Course.cmake.)
bin=@bin@
usage="usage: $0 <program>, one of these: @names@"
if [ $# -ne 1 ]; then
  echo "$usage" >&2
  exit 2
fi
case $1 in
  @cases@) ;;
  *)
    echo "$0: no program '$1' here ($usage)" >&2
    exit 2 ;;
esac
if [ ! -f "$bin/$1@CMAKE_EXECUTABLE_SUFFIX@" ]; then
  echo "$0: $1 is not built yet: build it first, from the course's root: cmake --build "@folder@"--target $1" >&2
  exit 1
fi
@before@
exec @command@"$bin/$1@CMAKE_EXECUTABLE_SUFFIX@"
]=])
endfunction()

# course_lesson_dir(<variable> <program>): the lesson folder of <program>, as course_program()
# entered it.
function(course_lesson_dir variable program)
  course_lesson_get(folder ${program} FOLDER)
  set(${variable} "${folder}" PARENT_SCOPE)
endfunction()

# course_lesson_dirs(<variable>): every program's lesson folder, in course order, as one argument
# of a test's command (-DLESSONS=...): joined with $<SEMICOLON>, which the command keeps whole.
function(course_lesson_dirs variable)
  get_property(programs GLOBAL PROPERTY COURSE_PROGRAMS)
  set(lessons "")
  foreach(program IN LISTS programs)
    course_lesson_dir(lesson ${program})
    list(APPEND lessons "${lesson}")
  endforeach()
  list(JOIN lessons "$<SEMICOLON>" lessons)
  set(${variable} "${lessons}" PARENT_SCOPE)
endfunction()

# course_use_lesson(<target> <program> [UNIT])
# <target> (a test, the fuzz target, the yardstick) takes in the code of the lesson of <program>,
# with the lesson's main renamed lessonMain, so that <target> brings main itself and the lesson
# carries no test code; the lesson's libraries are linked too. By default the lesson's folder is
# on <target>'s include path, and <target>'s own sources #include "main.cpp" (they see all of
# it); with UNIT the lesson's main.cpp is compiled into <target> as a unit of its own.
#
# <target> is built only after the lesson's program: a lesson that does not compile then shows
# each of its errors once, for the program, not again (with the noise of the test's own
# headers) for every target that takes in its code.
function(course_use_lesson target program)
  cmake_parse_arguments(arg "UNIT" "" "" ${ARGN})
  course_lesson_dir(folder ${program})
  add_dependencies(${target} ${program})
  course_ninja_depfile(${target} "${folder}")
  if(arg_UNIT)
    target_sources(${target} PRIVATE "${folder}/main.cpp")
    set_source_files_properties("${folder}/main.cpp" TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_DEFINITIONS main=lessonMain)
  else()
    target_include_directories(${target} PRIVATE "${folder}")
    target_compile_definitions(${target} PRIVATE main=lessonMain)
  endif()
  get_target_property(libraries ${program} LINK_LIBRARIES)
  list(FILTER libraries EXCLUDE REGEX "^course_")
  if(libraries)
    target_link_libraries(${target} PRIVATE ${libraries})
  endif()
endfunction()
