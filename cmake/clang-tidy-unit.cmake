# One clang-tidy test (cmake/clang-tidy-tests.cmake makes them): clang-tidy over one compile
# command of the build's compilation database, the INDEX-th, which compiles FILE. Given a file,
# clang-tidy would check it once for every command that compiles it (a support file of the tests
# is compiled into four programs, and took four times as long as a unit, a test past its time on
# a loaded machine): the command is given alone, in a compilation database of its own in WORK.
#   cmake -DDATABASE=<compile_commands.json> -DINDEX=<n> -DFILE=<unit> -DTIDY=<clang-tidy>
#         -DWORK=<folder> -P clang-tidy-unit.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${DATABASE}" database)
string(JSON entry ERROR_VARIABLE error GET "${database}" ${INDEX})
if(NOT error)
  string(JSON file ERROR_VARIABLE error GET "${entry}" file)
endif()
if(error OR NOT file STREQUAL FILE)
  message(FATAL_ERROR "clang-tidy could not run: ${DATABASE} has changed since CTest listed its "
    "tests (its command ${INDEX} no longer compiles ${FILE}): run the tests again")
endif()
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/compile_commands.json" "[\n${entry}\n]\n")
execute_process(COMMAND "${TIDY}" -quiet "-p=${WORK}" "${FILE}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "clang-tidy found the above in ${FILE} (status ${status})")
endif()
