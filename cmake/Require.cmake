# course_require_packages(<target folder>)
# Finds what the target's packages file (targets/<name>/packages) names: each program on the PATH,
# into COURSE_TOOL_<program> (COURSE_TOOL_arm-none-eabi-g++), and each file where the package
# puts it. If any is missing, the configure step stops with one line for each, naming the Debian
# package to install, so that a missing tool is named at once instead of as a compiler test's
# failure or a test's "No such file or directory" much later. ./course reads the same file.
# The folder becomes the build's target (COURSE_TARGET_DIR, which Target.cmake reads): a toolchain
# file calls this first, with its own folder, and names no target itself, so that a copy of the
# folder is a target of its own.
include_guard(GLOBAL)

# course_missing_packages(<variable> <target folder>): what of the target's packages file this
# machine lacks, each "<package>:<program or file>" (empty: nothing), each program that it has
# found into COURSE_TOOL_<program>. A folder without a packages file lacks nothing.
function(course_missing_packages variable folder)
  set(file "${folder}/packages")
  set(missing "")
  if(EXISTS "${file}")
    file(STRINGS "${file}" entries REGEX "^[^#]")
  else()
    set(entries "")
  endif()
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^([^:]+):(.+)$")
      message(FATAL_ERROR "${file}: \"${entry}\" is not \"<package>:<program or file>\"")
    endif()
    set(check "${CMAKE_MATCH_2}")
    if(IS_ABSOLUTE "${check}")
      if(NOT EXISTS "${check}")
        list(APPEND missing "${entry}")
      endif()
      continue()
    endif()
    # Only the PATH, as a shell would look: a tool that is not on it is not there for the user.
    find_program(COURSE_TOOL_${check} NAMES ${check} NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH
      NO_CMAKE_SYSTEM_PATH NO_CMAKE_INSTALL_PREFIX)
    if(NOT COURSE_TOOL_${check})
      list(APPEND missing "${entry}")
    endif()
  endforeach()
  set(${variable} "${missing}" PARENT_SCOPE)
endfunction()

# course_require_packages(<target folder>): as above.
function(course_require_packages folder)
  get_filename_component(target "${folder}" NAME)
  set(COURSE_TARGET_DIR "${folder}" PARENT_SCOPE)
  course_missing_packages(missing "${folder}")
  if(missing)
    set(lines "")
    set(packages "")
    foreach(entry IN LISTS missing)
      string(REGEX MATCH "^([^:]+):(.+)$" entry "${entry}")
      string(APPEND lines "\n  ${CMAKE_MATCH_2} is missing: it comes with the Debian package ${CMAKE_MATCH_1}")
      list(APPEND packages ${CMAKE_MATCH_1})
    endforeach()
    list(REMOVE_DUPLICATES packages)
    list(JOIN packages " " packages)
    message(FATAL_ERROR "The ${target} build needs tools that are not installed:${lines}\n"
      "  Install them with: sudo apt-get install ${packages}")
  endif()
endfunction()
