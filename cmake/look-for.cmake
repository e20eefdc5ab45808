# course_look_for(<variable> <lesson folder>): the line of the lesson's README that says what to
# look for in its program, the first after its title (its third line: the title, a blank line,
# then this one), or "" if it has none. The tour shows it under each lesson's heading; its tests
# read it here too, so that the rule stands in one place.
function(course_look_for variable lesson)
  set(line "")
  if(EXISTS "${lesson}/README.md")
    file(STRINGS "${lesson}/README.md" lines LIMIT_COUNT 3)
    list(LENGTH lines count)
    if(count EQUAL 3)
      list(GET lines 2 line)
    endif()
  endif()
  set(${variable} "${line}" PARENT_SCOPE)
endfunction()
