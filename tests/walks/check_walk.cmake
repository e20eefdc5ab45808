# walks.<program>: records the walk afresh (make_walk.cmake, with the same arguments), holds it to
# its lesson's promises (check_walk.py, which also writes the browser test's plan) and makes its
# page.
#   cmake <make_walk.cmake's arguments> -DMAKE=<make_walk.cmake> -DPYTHON=<python3>
#         -DCHECK=<check_walk.py> -DDESCRIPTION=<memory-walk.py> -DPLAN=<plan.json>
#         "-DPAGE=<make_page.py command>" [-DGENERIC=ON] -P check_walk.cmake
cmake_minimum_required(VERSION 3.20)
include("${MAKE}")
set(generic "")
if(GENERIC)
  set(generic --generic)
endif()
execute_process(COMMAND "${PYTHON}" -B "${CHECK}" "${DESCRIPTION}" "${TRACE}" "${PLAN}" ${generic}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: its walk breaks what ${DESCRIPTION} promises")
endif()
execute_process(COMMAND ${PAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: no page was made of its walk")
endif()
