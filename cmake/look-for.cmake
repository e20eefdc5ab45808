# course_look_for(<variable> <README.md>): the line of a lesson's README that says what to look
# for in its program: the first that starts "Look for " or "Look at " (the one after its title,
# in the course's READMEs), or "" if it has none. The lesson record keeps it (LOOK_FOR), the tour
# shows it under each lesson's heading and says so where a README lacks it; the rule stands here
# alone.
function(course_look_for variable readme)
  set(line "")
  if(EXISTS "${readme}")
    file(STRINGS "${readme}" lines REGEX "^Look (for|at) " LIMIT_COUNT 1)
    if(lines)
      list(GET lines 0 line)
    endif()
  endif()
  set(${variable} "${line}" PARENT_SCOPE)
endfunction()
