# Runs a compile for Ninja, then rewrites the dependency file the compiler wrote (-MF <file>) so
# that Ninja reads every path in it. course_ninja_depfile() in Course.cmake puts it in front of
# the compiler of a target whose folders need it:
#   cmake -P ninja-depfile.cmake -- [<launcher>...] <compiler> <arguments...>
#
# Why it is needed: Ninja (1.11 is Debian 12's; 1.12 too) reads a dependency file with a parser
# that ends a path at "&", "'", "|", ";" and a few more, and has no escape for them. The path
# /course/02-IDE&Enviroment/Source_vscode/main.cpp becomes two files, /course/02-IDE and
# Enviroment/Source_vscode/main.cpp, that do not exist, and an object that depends on a file that
# does not exist is rebuilt on every build: Ninja never reports "no work to do". CMake leaves
# Ninja no other way to learn which headers an object includes, so this stays until the Ninja
# students have reads such paths.
#
# Each path that Ninja cannot read is rewritten:
#  - relative to the build folder, where Ninja runs, when that form holds no such character: a
#    lesson folder configured on its own has its build/ inside it, so its files are ../main.cpp,
#    ../Libs/...;
#  - left out when it is the file being compiled: the build statement names it already;
#  - otherwise kept as it is, so that its object is rebuilt every time rather than never.
cmake_minimum_required(VERSION 3.20)

# What Ninja's parser cannot take in a path (space, "#" and "$" it reads escaped, as the compiler
# writes them).
set(unreadable "[&'\"|;<>*?^`]")

set(command "")
set(depfile "")
set(source "")
set(previous "")
set(started OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  set(arg "${CMAKE_ARGV${i}}")
  if(NOT started)
    if(arg STREQUAL "--")
      set(started ON)
    endif()
    continue()
  endif()
  if(previous STREQUAL "-MF")
    set(depfile "${arg}")
  elseif(previous STREQUAL "-c")
    set(source "${arg}")
  endif()
  set(previous "${arg}")
  # An argument that holds ";" stays one argument.
  string(REPLACE ";" "\\;" arg "${arg}")
  list(APPEND command "${arg}")
endforeach()
if(NOT command)
  message("ninja-depfile.cmake: no compiler given (usage: cmake -P ninja-depfile.cmake -- <compiler> <arguments...>)")
  message(FATAL_ERROR)
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  if(NOT status MATCHES "^[0-9]+$")
    list(GET command 0 compiler)
    message("ninja-depfile.cmake: could not run ${compiler}: ${status}")
  endif()
  # The compiler has said what went wrong; the build only needs to stop (an empty FATAL_ERROR
  # prints nothing more).
  message(FATAL_ERROR)
endif()

if(depfile STREQUAL "" OR NOT EXISTS "${depfile}")
  return()
endif()
file(READ "${depfile}" text)
if(NOT text MATCHES "${unreadable}")
  return()
endif()

# Split the rule into its words: a backslash before a line end continues the line, one before a
# space keeps the space in the path; ";", "[" and "]" would mean something to CMake's lists.
string(ASCII 1 space)
string(ASCII 2 semicolon)
string(ASCII 3 open)
string(ASCII 4 close)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "[" "${open}" text "${text}")
string(REPLACE "]" "${close}" text "${text}")
string(REGEX REPLACE "\\\\\r?\n" " " text "${text}")
string(REPLACE "\\ " "${space}" text "${text}")
string(REGEX REPLACE "[ \t\r\n]+" ";" words "${text}")
list(FILTER words EXCLUDE REGEX "^$")

file(REAL_PATH "." here)
set(targets "")
set(paths "")
set(in_paths OFF)
foreach(word IN LISTS words)
  if(NOT in_paths)
    list(APPEND targets "${word}")
    if(word MATCHES ":$")
      set(in_paths ON)
    endif()
    continue()
  endif()
  # The path itself, as the file system knows it.
  string(REPLACE "${space}" " " path "${word}")
  string(REPLACE "${semicolon}" ";" path "${path}")
  string(REPLACE "${open}" "[" path "${path}")
  string(REPLACE "${close}" "]" path "${path}")
  string(REPLACE "\\#" "#" path "${path}")
  string(REPLACE "$$" "$" path "${path}")
  if(path MATCHES "${unreadable}")
    set(relative "")
    if(IS_ABSOLUTE "${path}")
      file(RELATIVE_PATH relative "${here}" "${path}")
      # Only if it leads to the same file from where Ninja stands (a symbolic link on the way
      # would make ".." lead elsewhere).
      file(REAL_PATH "${here}/${relative}" reached)
      file(REAL_PATH "${path}" meant)
      if(relative MATCHES "${unreadable}" OR NOT reached STREQUAL meant)
        set(relative "")
      endif()
    endif()
    if(NOT relative STREQUAL "")
      string(REPLACE "$" "$$" relative "${relative}")
      string(REPLACE "#" "\\#" relative "${relative}")
      string(REPLACE " " "${space}" relative "${relative}")
      string(REPLACE "[" "${open}" relative "${relative}")
      string(REPLACE "]" "${close}" relative "${relative}")
      set(word "${relative}")
    elseif(path STREQUAL source)
      continue()
    endif()
  endif()
  list(APPEND paths "${word}")
endforeach()

list(JOIN targets " " rule)
foreach(word IN LISTS paths)
  string(APPEND rule " \\\n  ${word}")
endforeach()
string(REPLACE "${space}" "\\ " rule "${rule}")
string(REPLACE "${semicolon}" ";" rule "${rule}")
string(REPLACE "${open}" "[" rule "${rule}")
string(REPLACE "${close}" "]" rule "${rule}")
file(WRITE "${depfile}" "${rule}\n")
