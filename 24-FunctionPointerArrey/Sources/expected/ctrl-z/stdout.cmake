# A byte 0x1A (Ctrl-Z) in the input: on Windows the C runtime reads standard input in text mode,
# where it ends the input; everywhere else it is a byte like any other, and no number.
set(menu "0) SUM(+)\r\n1) SUB(-)\r\n2) MLP(*)\r\n3) DIV(/)\r\n")
set(first "Enter your nums: ${menu}Enter your operation: Result: 10\r\n")
if(TARGET_NEWLINE STREQUAL "CRLF")
  set(expected "${first}Enter your nums: \n")
else()
  set(expected "${first}Enter your nums: Enter your nums: \n")
endif()
if(NOT STDOUT STREQUAL expected)
  list(APPEND CASE_FAILED "0x1A is not taken as this target's C library takes it")
endif()
