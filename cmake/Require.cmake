# course_require(<target name> <variable> <program> <Debian package> [<variable> <program> <package> ...])
# Finds each program on the PATH and stores its full path in <variable>. If any is missing, the
# configure step stops with one line per missing program, naming the package to install, so that
# a missing tool is named at once instead of as a compiler test's failure or a test's
# "No such file or directory" much later.
include_guard(GLOBAL)

function(course_require target)
  set(missing "")
  set(packages "")
  while(ARGN)
    list(POP_FRONT ARGN variable program package)
    # Only the PATH, as a shell would look: a tool that is not on it is not there for the user.
    find_program(${variable} NAMES ${program} NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH
      NO_CMAKE_SYSTEM_PATH NO_CMAKE_INSTALL_PREFIX)
    if(NOT ${variable})
      string(APPEND missing "\n  ${program} is missing: it comes with the Debian package ${package}")
      list(APPEND packages ${package})
    endif()
  endwhile()
  if(missing)
    list(REMOVE_DUPLICATES packages)
    list(JOIN packages " " packages)
    message(FATAL_ERROR "The ${target} build needs tools that are not installed:${missing}\n"
      "  Install them with: sudo apt-get install ${packages}")
  endif()
endfunction()
