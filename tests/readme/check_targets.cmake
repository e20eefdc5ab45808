# The README's table of presets is the course's targets: a row for this machine's own (preset
# default, suite ./course test) and one for each folder of targets/ with a toolchain file, whose
# suite is ./course test-<name>.
#   cmake -DREADME=<README.md> -DROOT=<course root> -P check_targets.cmake
cmake_minimum_required(VERSION 3.20)
file(STRINGS "${README}" rows REGEX "^\\| `[^`]+` \\| .* \\| `\\./course test[^`]*` \\|$")
set(found "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^\\| `([^`]+)` \\|.* \\| `(\\./course test[^`]*)` \\|$" "\\1=\\2" row "${row}")
  list(APPEND found "${row}")
endforeach()
set(wanted "default=./course test")
file(GLOB toolchains "${ROOT}/targets/*/toolchain.cmake")
foreach(toolchain IN LISTS toolchains)
  get_filename_component(folder "${toolchain}" DIRECTORY)
  get_filename_component(name "${folder}" NAME)
  list(APPEND wanted "${name}=./course test-${name}")
endforeach()
list(SORT found)
list(SORT wanted)
if(NOT found STREQUAL wanted)
  list(JOIN found "\n    " found)
  list(JOIN wanted "\n    " wanted)
  message(FATAL_ERROR "${README}: its table of presets and suites lists\n    ${found}\n"
    "  but targets/ holds\n    ${wanted}")
endif()
