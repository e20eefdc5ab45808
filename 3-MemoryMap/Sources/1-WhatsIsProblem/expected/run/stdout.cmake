# The value is fixed; the address is the platform's to choose, but reached through the variable
# and through the pointer it must be one and the same, and no longer than a pointer of the
# target holds (two hex digits a byte).
set(address "(0x)?[0-9a-fA-F]+")
if(NOT STDOUT MATCHES "^num value: 25\nnum address: (${address})\nnum value: 25\nnum address: (${address})\n$")
  list(APPEND CASE_FAILED "expected: num value: 25, num address: <%p>, then the same two lines again")
elseif(NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_3)
  list(APPEND CASE_FAILED "the address through the pointer (${CMAKE_MATCH_3}) is not the variable's (${CMAKE_MATCH_1})")
else()
  string(REGEX REPLACE "^0x" "" digits "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^0+(.)" "\\1" digits "${digits}")
  string(LENGTH "${digits}" length)
  math(EXPR most "2 * ${TARGET_POINTER_SIZE}")
  if(length GREATER most)
    list(APPEND CASE_FAILED "the address ${CMAKE_MATCH_1} has more hex digits than a ${TARGET_POINTER_SIZE}-byte pointer holds")
  endif()
endif()
