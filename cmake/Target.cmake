# What a target of the course is: one folder, targets/<name>/, and this contract. The folder's
# name is the target's everywhere: its presets (<name>, and the suite test-<name>; this machine's
# own, targets/default, has the README's ./course test), its build folder build/<name>, the word
# that ./course run, flash and walks take.
#
# targets/<name>/ holds:
#   target.cmake      every setting of the target (target-settings.cmake), one set() each and
#                     nothing else: the course reads it as data, in a scope of its own, when a
#                     build is configured and with cmake -P (print-facts.cmake, for ./course and
#                     bench/run; write-presets.cmake, for its presets). An unknown or misplaced
#                     setting stops both, naming the file and the line.
#   toolchain.cmake   (every target but this machine's own) the CMake toolchain file: the system,
#                     the compilers and their flags, CMake's own settings only. It finds the
#                     target's tools first: course_require_packages(<its folder>) (Require.cmake).
#                     Without one the build is for this machine.
#   packages          the Debian packages it needs, "<package>:<what shows it is there>" a line
#                     (a program on the PATH, or a file the package installs). ./course installs
#                     them for test-<name> and run <program> <name>; the build finds each program
#                     in them as ${COURSE_TOOL_<program>} and names what is missing by its package.
#   flash-packages    (optional, a board one can buy) the Debian packages, in the form of
#                     packages, that ./course flash <program> <name> needs beside packages: the
#                     tool that writes a program into the real board, and a serial terminal. The
#                     suites need none of them, and never install them.
#   its own files     a console, a runner, headers that only it uses. What several targets share
#                     is in targets/shared/, split by where it runs: image/ is linked into a
#                     program's image (the consoles, the short strerror, the output check), host/
#                     runs on this machine (the emulator's runners, gdb's stub and connection),
#                     cmake/ is read by the course's CMake for a target (a board's console, on
#                     its UART or not), include/ gives the C++ names of the C headers (<cstdio>)
#                     to a C library that ships the C headers only.
# The presets come from the folders (write-presets.cmake writes targets/presets.json, which
# ./course keeps current and the test configure.presets-current holds to them): a target added by
# copying a folder and editing its target.cmake has its presets and its suite.
#
# Every setting a target may give, its default and its meaning: cmake/target-settings.cmake, a
# table the course reads as data.
include_guard(GLOBAL)

get_filename_component(COURSE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(COURSE_SHARED_DIR "${COURSE_ROOT}/targets/shared")
include("${CMAKE_CURRENT_LIST_DIR}/Require.cmake")

# course_targets(<variable>): the course's targets, in the course's order: this machine's own,
# then the others by name (every folder of targets/ with a target.cmake).
function(course_targets variable)
  file(GLOB files RELATIVE "${COURSE_ROOT}/targets" "${COURSE_ROOT}/targets/*/target.cmake")
  list(TRANSFORM files REPLACE "/target[.]cmake$" "")
  list(SORT files)
  list(REMOVE_ITEM files default)
  set(${variable} default ${files} PARENT_SCOPE)
endfunction()

# course_setting(<name> DEFAULT <text> MEANING <text>): one setting of the table
# (target-settings.cmake), entered in the course's list of settings.
function(course_setting name)
  # (Each text read whole, as ARGV<n>: a ";" in it would split it in ARGN.)
  set(arg_DEFAULT "")
  set(arg_MEANING "")
  if(ARGC EQUAL 5 AND ARGV1 STREQUAL "DEFAULT" AND ARGV3 STREQUAL "MEANING")
    set(arg_DEFAULT "${ARGV2}")
    set(arg_MEANING "${ARGV4}")
  endif()
  if(NOT name MATCHES "^COURSE_[A-Z0-9_]+$" OR arg_DEFAULT STREQUAL "" OR arg_MEANING STREQUAL "")
    message(FATAL_ERROR "target-settings.cmake: course_setting(${name}) needs a name COURSE_..., "
      "a DEFAULT and a MEANING")
  endif()
  set_property(GLOBAL APPEND PROPERTY COURSE_TARGET_SETTINGS ${name})
  set_property(GLOBAL PROPERTY COURSE_TARGET_SETTING_DEFAULT_${name} "${arg_DEFAULT}")
  set_property(GLOBAL PROPERTY COURSE_TARGET_SETTING_MEANING_${name} "${arg_MEANING}")
endfunction()
include("${CMAKE_CURRENT_LIST_DIR}/target-settings.cmake")

# course_target_settings(<variable>): the names of the settings of the table, in its order.
function(course_target_settings variable)
  get_property(settings GLOBAL PROPERTY COURSE_TARGET_SETTINGS)
  set(${variable} ${settings} PARENT_SCOPE)
endfunction()

# _course_lines(<variable> <file>): the file's lines, one item each, the empty ones too. A "[",
# "]" or ";" of the file would bend CMake's list (a bracket joins items, a ";" splits one): each
# is kept as a character of its own, which _course_shown_line() turns back.
function(_course_lines variable file)
  file(READ "${file}" text)
  string(ASCII 2 open)
  string(ASCII 3 close)
  string(ASCII 4 semicolon)
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${variable} "${lines}" PARENT_SCOPE)
endfunction()

# _course_line_of(<variable> <lines> <regex> [<nth>]): the number of the nth line (the first by
# default) that matches, for a message that names the line.
function(_course_line_of variable lines regex)
  set(nth 1)
  if(ARGC GREATER 3)
    set(nth ${ARGV3})
  endif()
  set(number 0)
  set(found 0)
  set(${variable} "" PARENT_SCOPE)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${regex}")
      math(EXPR found "${found} + 1")
      if(found EQUAL nth)
        set(${variable} ${number} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# _course_check_words(<where> <line> <given> <programs>): stops at a word of the line that names
# what a setting may not: anything but the target's folders, its programs and the settings given
# above it (<given>).
function(_course_check_words where line given programs)
  string(REGEX MATCHALL "\\$[A-Za-z]*[{<][^}>]*[}>]?" references "${line}")
  foreach(reference IN LISTS references)
    if(reference MATCHES "^\\$\\{(COURSE_TARGET_DIR|COURSE_SHARED_DIR|CMAKE_BINARY_DIR)\\}$")
      continue()
    elseif(reference MATCHES "^\\$\\{COURSE_TOOL_(.+)\\}$")
      if(NOT CMAKE_MATCH_1 IN_LIST programs)
        message(FATAL_ERROR "${where}: ${CMAKE_MATCH_1} is no program of its packages file, "
          "where the build finds ${reference}")
      endif()
    elseif(NOT reference MATCHES "^\\$\\{(COURSE_[A-Z0-9_]+)\\}$" OR NOT CMAKE_MATCH_1 IN_LIST given)
      message(FATAL_ERROR "${where}: ${reference}: a setting's words may name the target's "
        "folders, its programs and the settings above it, nothing else (cmake/target-settings.cmake)")
    endif()
  endforeach()
endfunction()

# _course_check_target(<folder> <settings> <programs>): stops, naming the file and the line, at
# what target.cmake must not hold. Its lines first, as text: a command other than set(), a word
# that names what it may not (above), a setting set twice. Then the file is read in a scope of
# its own (_course_read_target()) and what it set is compared with the table.
function(_course_check_target folder settings programs)
  set(file "${folder}/target.cmake")
  file(RELATIVE_PATH shown "${COURSE_ROOT}" "${file}")
  _course_lines(lines "${file}")
  set(given "")
  set(name "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    # A command starts a line; the lines after it that it goes on over are indented.
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
      if(NOT CMAKE_MATCH_1 STREQUAL "set")
        _course_shown_line(line "${line}")
        message(FATAL_ERROR "${shown}:${number}: a target.cmake holds one set() for each of its settings "
          "and comments, nothing else (cmake/Target.cmake says why): ${line}")
      endif()
      # The set() before this one has ended: its setting may be named from here on.
      if(name)
        list(APPEND given ${name})
      endif()
      string(REGEX MATCH "^set[ \t]*\\([ \t]*([A-Za-z0-9_]*)" name "${line}")
      set(name "${CMAKE_MATCH_1}")
      if(name IN_LIST given)
        message(FATAL_ERROR "${shown}:${number}: ${name} is set a second time: each setting is one set()")
      endif()
    endif()
    _course_check_words("${shown}:${number}" "${line}" "${given}" "${programs}")
  endforeach()

  _course_read_target("${file}" "${settings}" read cached above)
  foreach(variable IN LISTS read cached above)
    _course_line_of(number "${lines}" "^set[ \t]*\\([ \t]*${variable}([ \t)]|$)")
    set(where "${shown}:${number}")
    if(variable IN_LIST cached)
      message(FATAL_ERROR "${where}: ${variable}: a setting is a plain set(), without CACHE")
    elseif(variable IN_LIST above)
      message(FATAL_ERROR "${where}: ${variable}: a setting is a plain set(), without PARENT_SCOPE")
    elseif(variable MATCHES "^CMAKE_")
      message(FATAL_ERROR "${where}: ${variable} is CMake's own: it belongs in the target's "
        "toolchain.cmake, which CMake reads before it chooses the compiler")
    elseif(NOT variable IN_LIST settings)
      message(FATAL_ERROR "${where}: ${variable} is no setting of a target "
        "(cmake/target-settings.cmake lists them all)")
    endif()
  endforeach()
endfunction()

# _course_read_target(<file> <settings> <set> <cached> <above>): reads target.cmake in a scope
# of its own and says what it set: <set> the variables it gave a value (new ones, or ones whose
# value it changed), <cached> the cache entries it made, <above> the variables it set in the
# scope that called it (PARENT_SCOPE), which _course_read_target_here() reads it from.
function(_course_read_target file settings set_variable cached_variable above_variable)
  get_cmake_property(_before VARIABLES)
  foreach(_name IN LISTS _before)
    set(_was_${_name} "${${_name}}")
  endforeach()
  get_cmake_property(_cache_before CACHE_VARIABLES)
  _course_read_target_here("${file}" "${settings}" _set)
  get_cmake_property(_cache_after CACHE_VARIABLES)
  list(REMOVE_ITEM _cache_after ${_cache_before})
  # (This function's own names begin with "_", as no setting's or CMake's do.)
  get_cmake_property(_after VARIABLES)
  set(_above "")
  foreach(_name IN LISTS _after)
    if(_name MATCHES "^CMAKE_MATCH_")
      continue()
    elseif(_name IN_LIST _before)
      if(NOT "${${_name}}" STREQUAL "${_was_${_name}}")
        list(APPEND _above ${_name})
      endif()
    elseif(NOT _name MATCHES "^_")
      list(APPEND _above ${_name})
    endif()
  endforeach()
  set(${set_variable} "${_set}" PARENT_SCOPE)
  set(${cached_variable} "${_cache_after}" PARENT_SCOPE)
  set(${above_variable} "${_above}" PARENT_SCOPE)
endfunction()

# _course_read_target_here(<file> <settings> <set>): the scope target.cmake is read in, every
# setting empty first (none comes from a cache or the caller), and what it set.
function(_course_read_target_here file settings set_variable)
  foreach(_setting IN LISTS settings)
    set(${_setting} "")
  endforeach()
  get_cmake_property(_before VARIABLES)
  foreach(_name IN LISTS _before)
    set(_was_${_name} "${${_name}}")
  endforeach()
  include("${file}")
  get_cmake_property(_after VARIABLES)
  set(_set "")
  foreach(_name IN LISTS _after)
    # (The matches of this loop's own patterns are no setting's.)
    if(_name MATCHES "^(_was_.*|_before|_after|CMAKE_MATCH_.*)$")
      continue()
    elseif(NOT _name IN_LIST _before OR NOT "${${_name}}" STREQUAL "${_was_${_name}}")
      list(APPEND _set ${_name})
    endif()
  endforeach()
  set(${set_variable} "${_set}" PARENT_SCOPE)
endfunction()

# _course_shown_line(<variable> <line>): a line of _course_lines() as it is in the file.
function(_course_shown_line variable line)
  string(ASCII 2 open)
  string(ASCII 3 close)
  string(ASCII 4 semicolon)
  string(REPLACE "${open}" "[" line "${line}")
  string(REPLACE "${close}" "]" line "${line}")
  string(REPLACE "${semicolon}" ";" line "${line}")
  set(${variable} "${line}" PARENT_SCOPE)
endfunction()

# _course_check_toolchain(<folder>): stops at a setting of the course in the target's toolchain
# file, which sets CMake's own settings only: one it set would be overwritten by target.cmake's,
# or be read before it.
function(_course_check_toolchain folder)
  set(toolchain "${folder}/toolchain.cmake")
  if(NOT EXISTS "${toolchain}")
    return()
  endif()
  file(RELATIVE_PATH shown "${COURSE_ROOT}" "${toolchain}")
  _course_lines(lines "${toolchain}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*set\\([ \t]*(COURSE_[A-Za-z0-9_]+|CMAKE_CROSSCOMPILING_EMULATOR|CMAKE_SIZE)[ \t)]")
      set(said "${CMAKE_MATCH_1}")
      set(name "${said}")
      if(said STREQUAL "CMAKE_CROSSCOMPILING_EMULATOR")
        set(name "COURSE_RUNNER")
      elseif(said STREQUAL "CMAKE_SIZE")
        set(name "COURSE_SIZE")
      endif()
      message(FATAL_ERROR "${shown}:${number}: ${said} is not the toolchain file's to set: "
        "the target says ${name} in its target.cmake (cmake/target-settings.cmake lists them)")
    endif()
  endforeach()
endfunction()

# course_target_facts(<folder> <prefix> [NAMES]): the settings of the target in <folder>, each
# into <prefix><setting> in the caller's scope, with the defaults that need no compiler: its
# target.cmake, checked (above), then read. A program of its packages is the path the build
# found (COURSE_TOOL_<program>) or, with NAMES, as when no build is configured, its name.
function(course_target_facts folder prefix)
  cmake_parse_arguments(arg "NAMES" "" "" ${ARGN})
  get_filename_component(target "${folder}" NAME)
  course_target_settings(settings)
  set(programs "")
  if(EXISTS "${folder}/packages")
    file(STRINGS "${folder}/packages" entries REGEX "^[^#]")
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^[^:]+:([^/].*)$")
        list(APPEND programs "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  if(NOT EXISTS "${folder}/target.cmake")
    message(FATAL_ERROR "${folder} is no target of the course: it has no target.cmake")
  endif()
  # What a setting may name: the target's folder, its programs, the build folder.
  set(COURSE_TARGET_DIR "${folder}")
  if(arg_NAMES)
    foreach(program IN LISTS programs)
      set(COURSE_TOOL_${program} "${program}")
    endforeach()
    set(CMAKE_BINARY_DIR "${COURSE_ROOT}/build/${target}")
  endif()
  _course_check_target("${folder}" "${settings}" "${programs}")
  _course_check_toolchain("${folder}")

  # A setting never comes from elsewhere (a cache, the caller): each starts empty.
  foreach(setting IN LISTS settings)
    set(${setting} "")
  endforeach()
  include("${folder}/target.cmake")

  if(NOT COURSE_DESCRIPTION)
    set(COURSE_DESCRIPTION "${target}")
  endif()
  if(NOT COURSE_BUILD_TYPE)
    set(COURSE_BUILD_TYPE Debug)
  endif()
  if(NOT COURSE_NEWLINE)
    set(COURSE_NEWLINE LF)
  endif()
  if(NOT COURSE_BENCH)
    set(COURSE_BENCH OFF)
  endif()
  # A target whose programs run here as they are has this machine's gdb (found when the build is
  # configured, below); any other has a debugger only if it says which.
  if(NOT COURSE_GDB AND NOT COURSE_RUNNER)
    set(COURSE_GDB gdb)
  endif()
  if(NOT COURSE_GDB AND NOT COURSE_NO_DEBUGGER)
    set(COURSE_NO_DEBUGGER "there is no debugger for this target")
  endif()
  foreach(setting IN LISTS settings)
    set(${prefix}${setting} "${${setting}}" PARENT_SCOPE)
  endforeach()
endfunction()

# In a script (cmake -P) the functions above are all there is.
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

# The target this build is for: the folder its toolchain file names (course_require_packages()),
# else this machine's own.
if(NOT COURSE_TARGET_DIR)
  set(COURSE_TARGET_DIR "${COURSE_ROOT}/targets/default")
endif()
get_filename_component(COURSE_TARGET "${COURSE_TARGET_DIR}" NAME)
course_require_packages("${COURSE_TARGET_DIR}")
course_target_facts("${COURSE_TARGET_DIR}" "")

# The defaults that need the compiler.
if(NOT COURSE_TARGET_NAME)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(COURSE_TARGET_NAME "x86-64 ${CMAKE_SYSTEM_NAME}")
  else()
    set(COURSE_TARGET_NAME "${CMAKE_SYSTEM_PROCESSOR} ${CMAKE_SYSTEM_NAME}")
  endif()
endif()
if(NOT COURSE_NO_UNIT_TESTS AND CMAKE_SYSTEM_NAME STREQUAL "Generic")
  set(COURSE_NO_UNIT_TESTS "GoogleTest needs a hosted C++ library, with threads and exceptions, which a bare board has not")
endif()
if(COURSE_GDB STREQUAL "gdb")
  find_program(COURSE_HOST_GDB NAMES gdb)
  set(COURSE_GDB "${COURSE_HOST_GDB}")
  if(NOT COURSE_GDB)
    set(COURSE_NO_DEBUGGER "gdb is missing: it comes with the Debian package gdb")
  endif()
endif()

# Its programs: a console of their own, or the one on its UART, and the headers it gives.
set(COURSE_CHECKS_OUTPUT ON)
if(COURSE_CONSOLE_SOURCES)
  include("${COURSE_SHARED_DIR}/cmake/board-console.cmake")
endif()
if(COURSE_UART_DRIVER)
  include("${COURSE_SHARED_DIR}/cmake/uart-console.cmake")
endif()
if(COURSE_INCLUDE_DIRECTORIES)
  include_directories(BEFORE SYSTEM ${COURSE_INCLUDE_DIRECTORIES})
endif()
if(DEFINED COURSE_UART)
  course_target_settings(_course_settings)
  foreach(_setting IN LISTS _course_settings)
    string(REPLACE "@UART@" "${COURSE_UART}" ${_setting} "${${_setting}}")
  endforeach()
endif()

# A board built with picolibc: its linker script lays the image out on the memories that the
# symbols __flash and __ram (and their sizes) name. They are the flash and the RAM of the board's
# COURSE_MEMORIES, so that the board's memory map is given once, in its target.cmake, for the
# linker and the memory walks' map alike.
set(COURSE_LINKER_MEMORIES "")
if(CMAKE_CXX_FLAGS MATCHES "picolibc")
  foreach(_memory IN LISTS COURSE_MEMORIES)
    if(_memory MATCHES "^(flash|RAM) ([0-9a-fA-Fx]+) ([0-9a-fA-Fx]+)$")
      string(TOLOWER "__${CMAKE_MATCH_1}" _symbol)
      list(APPEND COURSE_LINKER_MEMORIES "-Wl,--defsym=${_symbol}=${CMAKE_MATCH_2}"
        "-Wl,--defsym=${_symbol}_size=${CMAKE_MATCH_3}")
    endif()
  endforeach()
  if(NOT COURSE_LINKER_MEMORIES MATCHES "__flash=.*__ram=|__ram=.*__flash=")
    message(FATAL_ERROR "${COURSE_TARGET_DIR}/target.cmake: COURSE_MEMORIES names no \"flash <first address> <size>\" "
      "and \"RAM <first address> <size>\", which picolibc's linker script lays the image out on")
  endif()
endif()

# course_platform_program(<target>): what the target adds to each executable.
function(course_platform_program target)
  if(COURSE_IMAGE_SOURCES)
    target_sources(${target} PRIVATE ${COURSE_IMAGE_SOURCES})
  endif()
  if(COURSE_CONSOLE_SOURCES)
    list(GET COURSE_CONSOLE_SOURCES 0 console)
    # The unit after its first file, "-" for "_" (semihosting-console.cpp), as the UART consoles'.
    get_filename_component(console "${console}" NAME_WE)
    string(REPLACE "_" "-" console "${console}")
    course_board_console_unit(unit "${console}" ${COURSE_CONSOLE_SOURCES})
    course_board_console(${target} "${unit}")
  endif()
  if(COURSE_UART_DRIVER)
    course_uart_console(${target} "${COURSE_UART_DRIVER}")
  endif()
  if(CMAKE_SYSTEM_NAME STREQUAL "Generic")
    target_link_options(${target} PRIVATE "-Wl,-Map=$<TARGET_FILE:${target}>.map" ${COURSE_LINKER_MEMORIES})
  endif()
endfunction()

# How one program runs on this machine, said here alone: the target's runner, or for a plain
# console on a UART the emulated board with its serial line straight on this terminal (Ctrl-C
# ends QEMU there).
set(CMAKE_CROSSCOMPILING_EMULATOR ${COURSE_RUNNER})
if(COURSE_UART_DRIVER AND COURSE_PLAIN_CONSOLE)
  set(CMAKE_CROSSCOMPILING_EMULATOR sh "${COURSE_SHARED_DIR}/host/run-emulator" ${COURSE_BOARD}
    -monitor none ${COURSE_UART_LINES_BEFORE} -serial stdio ${COURSE_BOARD_LOAD})
endif()

# Readying the build folder for the runner, once it is configured.
if(COURSE_PREPARE)
  execute_process(COMMAND ${COURSE_PREPARE} RESULT_VARIABLE _status OUTPUT_VARIABLE _out
    ERROR_VARIABLE _out TIMEOUT 300)
  string(STRIP "${_out}" _out)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "Readying the build folder for the ${COURSE_TARGET} target failed (${_status}): ${_out}")
  elseif(_out)
    message(STATUS "${_out}")
  endif()
endif()
