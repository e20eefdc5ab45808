# Compiles a library lesson's main.cpp and links it without its library, as its README's Try this
# says: the link must fail, naming the library's function.
#   cmake -DCOMPILER=<c++> -DLEVEL=<17> -DLESSON=<lesson folder> -DWORK=<folder> -P check_link_error.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND "${COMPILER}" -std=c++${LEVEL} "-I${LESSON}/Libs/Sensor/inc" "${LESSON}/main.cpp"
    -o "${WORK}/without-its-library"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "main.cpp linked without the library")
endif()
if(NOT "${out}${err}" MATCHES "undefined reference to `Sensor_SayHello\\(\\)'")
  message(FATAL_ERROR "the linker did not name Sensor_SayHello:\n${out}${err}")
endif()
