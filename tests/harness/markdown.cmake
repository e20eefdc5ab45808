# readme_section(<variable> <text> <heading>): the lines of a Markdown text under "## <heading>",
# up to the next "## " heading, or "" when the text has no such section.
function(readme_section variable text heading)
  set(section "")
  string(FIND "${text}" "\n## ${heading}\n" at)
  if(at GREATER -1)
    string(SUBSTRING "${text}" ${at} -1 section)
    string(SUBSTRING "${section}" 1 -1 section)
    string(FIND "${section}" "\n## " end)
    string(SUBSTRING "${section}" 0 ${end} section)
  endif()
  set(${variable} "${section}" PARENT_SCOPE)
endfunction()
