# Writes the lists in the course's documentation that the course itself knows, so that each is
# kept in one place: the table of lessons in README.md (from the root CMakeLists.txt's
# course_lesson() lines, each lesson's course_program() and its README's title), the table of
# targets in docs/targets.md (from the folders of targets/ and their COURSE_DESCRIPTION) and the
# table of settings in docs/adding-a-target.md (from cmake/target-settings.cmake). Each list
# stands between the line "<!-- written by cmake/write-docs.cmake: <name> -->" and the line
# "<!-- end of <name> -->"; the text around it is the page's own. The test docs.current fails
# while a list is not what the course says, and names this command.
#   cmake -P cmake/write-docs.cmake                 writes each page whose list is not what the
#                                                   course says (and says so)
#   cmake -DCHECK=ON -P cmake/write-docs.cmake      only checks, and fails if one is not
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/Target.cmake")

# cell(<variable> <text>): the text as one cell of a Markdown table, its blanks made one, a "|"
# kept in the cell and a "<" or ">" shown as itself (not taken for a tag).
function(cell variable text)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "|" "\\|" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The lessons, in course order.
file(STRINGS "${COURSE_ROOT}/CMakeLists.txt" lines REGEX "^course_lesson\\(")
set(lessons "| Lesson folder | Program | What it shows |\n|---|---|---|\n")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^course_lesson\\(\"([^\"]+)\"\\)")
    message(FATAL_ERROR "CMakeLists.txt: ${line}: a lesson's line is course_lesson(\"<folder>\")")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  file(STRINGS "${COURSE_ROOT}/${folder}/CMakeLists.txt" programs REGEX "^course_program\\(")
  list(LENGTH programs count)
  if(NOT count EQUAL 1 OR NOT programs MATCHES "^course_program\\(([^) ]+)\\)")
    message(FATAL_ERROR "${folder}/CMakeLists.txt has no one line course_program(<program>)")
  endif()
  set(program "${CMAKE_MATCH_1}")
  set(title "")
  if(EXISTS "${COURSE_ROOT}/${folder}/README.md")
    file(STRINGS "${COURSE_ROOT}/${folder}/README.md" title LIMIT_COUNT 1)
  endif()
  if(NOT title MATCHES "^# ${program}: (.+)$")
    message(FATAL_ERROR "${folder}/README.md does not begin with its title, \"# ${program}: <what it shows>\"")
  endif()
  cell(shows "${CMAKE_MATCH_1}")
  string(APPEND lessons "| `${folder}` | `${program}` | ${shows}. |\n")
endforeach()

# The targets: this machine's own first, then the others by name.
course_targets(targets)
set(presets "| Preset | What it builds | Suite |\n|---|---|---|\n")
foreach(target IN LISTS targets)
  course_target_facts("${COURSE_ROOT}/targets/${target}" fact_ NAMES)
  cell(description "${fact_COURSE_DESCRIPTION}")
  set(suite "./course test-${target}")
  if(target STREQUAL "default")
    set(suite "./course test")
  endif()
  string(APPEND presets "| `${target}` | ${description} | `${suite}` |\n")
endforeach()

# The settings of a target, in the table's order.
course_target_settings(settings)
set(table "| Setting | What it is | Without it |\n|---|---|---|\n")
foreach(setting IN LISTS settings)
  get_property(meaning GLOBAL PROPERTY COURSE_TARGET_SETTING_MEANING_${setting})
  get_property(default GLOBAL PROPERTY COURSE_TARGET_SETTING_DEFAULT_${setting})
  cell(meaning "${meaning}")
  cell(default "${default}")
  string(APPEND table "| `${setting}` | ${meaning} | ${default} |\n")
endforeach()

set(stale "")
# write_list(<page> <name> <text>): the page with its list <name> replaced by <text>.
function(write_list page name text)
  set(file "${COURSE_ROOT}/${page}")
  file(READ "${file}" old)
  set(begin "<!-- written by cmake/write-docs.cmake: ${name} -->\n")
  set(end "<!-- end of ${name} -->\n")
  string(FIND "${old}" "${begin}" at)
  string(FIND "${old}" "${end}" stop)
  if(at EQUAL -1 OR stop LESS at)
    message(FATAL_ERROR "${page} has no place for its ${name}: the line \"${begin}\" and, after it, \"${end}\"")
  endif()
  string(LENGTH "${begin}" length)
  math(EXPR inside "${at} + ${length}")
  string(SUBSTRING "${old}" 0 ${inside} head)
  string(SUBSTRING "${old}" ${stop} -1 tail)
  set(new "${head}${text}${tail}")
  if(new STREQUAL old)
    return()
  endif()
  if(CHECK)
    set(stale "${stale}${page}'s ${name} is not what the course says: cmake -P cmake/write-docs.cmake writes it\n" PARENT_SCOPE)
  else()
    file(WRITE "${file}" "${new}")
    message(STATUS "${page}: its ${name} written anew from the course")
  endif()
endfunction()

write_list(README.md "table of lessons" "${lessons}")
write_list(docs/targets.md "table of targets" "${presets}")
write_list(docs/adding-a-target.md "table of settings" "${table}")
if(stale)
  message(FATAL_ERROR "${stale}")
endif()
