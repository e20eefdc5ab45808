# walks.<program>: records the walk afresh (make_walk.py, as the build records it), holds it to
# its lesson's promises and to the trace's format (check_walk.py, which also writes the browser
# test's plan) and makes its page.
#   cmake "-DWALK=<make_walk.py command>" -DPROGRAM=<program> -DTRACE=<trace.json>
#         -DPYTHON=<python3> -DCHECK=<check_walk.py> -DDESCRIPTION=<memory-walk.py>
#         -DPLAN=<plan.json> "-DPAGE=<make_page.py command>" [-DGENERIC=ON] -P check_walk.cmake
# (A command is one argument, its words split by semicolons.)
cmake_minimum_required(VERSION 3.20)
# make_walk.py says in one line why it could not record the walk.
execute_process(COMMAND ${WALK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: no walk was recorded")
endif()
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
