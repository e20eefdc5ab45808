# Included by the configure tests that change a copy of the course: WORK made empty, and the
# course's files (its hidden ones too, such as .gitattributes) copied into WORK/course, without
# its build folders and its git history.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(GLOB top RELATIVE "${SOURCE}" "${SOURCE}/*" "${SOURCE}/.*")
foreach(entry IN LISTS top)
  if(NOT entry MATCHES "^(build|\\.git|\\.|\\.\\.)$")
    file(COPY "${SOURCE}/${entry}" DESTINATION "${WORK}/course")
  endif()
endforeach()
