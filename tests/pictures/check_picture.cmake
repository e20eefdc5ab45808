# Draws one picture afresh from its program, then holds its facts to what the lesson promises
# (check_facts.py) and, where the lesson's README shows a copy, the copy to them (same_facts.py).
#   cmake <make_picture.cmake's arguments> -DMAKE=<make_picture.cmake>
#         -DCHECKS=<folder of the check scripts> -DPYTHON=<python3> -DTARGET=<target facts>
#         [-DCOPY=<the README's copy of the picture>] -P check_picture.cmake
cmake_minimum_required(VERSION 3.20)
include("${TARGET}")
include("${MAKE}")
execute_process(COMMAND "${PYTHON}" "${CHECKS}/check_facts.py" "${PICTURE}" "${FACTS}"
    ${TARGET_POINTER_SIZE} ${TARGET_INT_SIZE} ${TARGET_BYTE_ORDER} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PICTURE}: the facts break what the lesson promises")
endif()
if(COPY)
  execute_process(COMMAND "${PYTHON}" "${CHECKS}/same_facts.py" "${COPY}" "${FACTS}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PICTURE}: the README's copy of the picture disagrees with the program")
  endif()
endif()
