# Collects this target's facts and prints them as a row of the table of targets in
# docs/targets.md, or, with README (that page), checks that it has that very row.
#   cmake -DTARGET=<target facts> -DNAME=<target's name> -DPROBE=<probe> -DINT_SIZES=<program>
#         -DPOINTER_STEP=<program> -DOP_CALC=<program> -DWORK=<folder> [-DREADME=<docs/targets.md>]
#         -P collect.cmake
cmake_minimum_required(VERSION 3.20)
include("${TARGET}")
include("${CMAKE_CURRENT_LIST_DIR}/../harness/run.cmake")
file(MAKE_DIRECTORY "${WORK}")

# run(<variable> <program> <input text>): what the program wrote, both streams together, as it
# wrote them.
function(run variable program input)
  file(WRITE "${WORK}/input" "${input}")
  execute_process(COMMAND ${TARGET_RUNNER} "${program}" INPUT_FILE "${WORK}/input"
    OUTPUT_FILE "${WORK}/output" ERROR_FILE "${WORK}/output" RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${program} failed (${status}), so its facts are unknown")
  endif()
  case_as_written("${WORK}/output")
  case_read_exact(text "${WORK}/output")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# fact(<variable> <text> <regex with one group> <what>)
function(fact variable text regex what)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "no ${what} in:\n${text}")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

run(probe "${PROBE}" "")
fact(int "${probe}" "int: ([0-9]+)" "size of int")
fact(long "${probe}" "long: ([0-9]+)" "size of long")
fact(student "${probe}" "Student: ([0-9]+)" "size of Student")
fact(readings "${probe}" "readings: ([0-9 ]+)\n" "readings")
fact(library "${probe}" "library: ([^\n]+)\n" "C library")
fact(memory "${probe}" "word in memory: ([0-9A-F ]+)\n" "word's bytes in memory")
# The harness's facts of int (TARGET_, harness/target.cmake.in), which the case scripts use, are
# the target's own.
fact(int_alignment "${probe}" "int alignment: ([0-9]+)" "alignment of int")
if(NOT int STREQUAL TARGET_INT_SIZE OR NOT int_alignment STREQUAL TARGET_INT_ALIGN)
  message(FATAL_ERROR "The tests take an int of ${TARGET_INT_SIZE} bytes aligned to ${TARGET_INT_ALIGN}, "
    "but the target's is ${int} bytes aligned to ${int_alignment}")
endif()
string(REPLACE " " ", " readings "${readings}")

run(sizes "${INT_SIZES}" "")
fact(pointer "${sizes}" "uint8_t\\* size: ([0-9]+)" "pointer size")

run(steps "${POINTER_STEP}" "")
string(REGEX MATCHALL "address: (0x)?[0-9a-fA-F]+, value: 1[23]" ints "${steps}")
list(TRANSFORM ints REPLACE "address: (0x)?([0-9a-fA-F]+).*" "0x\\2")
list(GET ints 0 first)
list(GET ints 1 second)
math(EXPR step "${second} - ${first}")

run(answer "${OP_CALC}" "99999999999,1\n")
fact(range "${answer}" "enter integers from (-?[0-9]+ to -?[0-9]+)" "range of op-calc")

set(row "| ${NAME} | ${int} | ${long} | ${pointer} | ${student} | ${step} | ${range} | ${readings} | ${memory} | ${library} |")
if(NOT README)
  message("${row}")
  return()
endif()
file(STRINGS "${README}" rows REGEX "^\\| ${NAME} \\|")
if(NOT rows)
  message(FATAL_ERROR "docs/targets.md's table has no row for this target, ${NAME}:\n${row}")
endif()
if(NOT rows STREQUAL row)
  message(FATAL_ERROR "docs/targets.md's row for ${NAME} is\n${rows}\nbut this build says\n${row}")
endif()
