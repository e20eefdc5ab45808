# walks.<program>.readme: the lesson's README shows a screenshot of its walk, memory-walk.png,
# committed beside it (the browser test makes a fresh one in <build folder>/walks/screenshots/).
#   cmake -DLESSON=<lesson folder> -P check_readme.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${LESSON}/README.md" readme)
if(NOT readme MATCHES "!\\[[^\n]+\\]\\(memory-walk\\.png\\)")
  message(FATAL_ERROR "${LESSON}/README.md shows no screenshot of its memory walk: ![...](memory-walk.png)")
endif()
if(NOT EXISTS "${LESSON}/memory-walk.png")
  message(FATAL_ERROR "${LESSON}/memory-walk.png is missing: copy it from <build folder>/walks/screenshots/")
endif()
file(READ "${LESSON}/memory-walk.png" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${LESSON}/memory-walk.png is not a PNG picture")
endif()
