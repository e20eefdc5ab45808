# The course as 32-bit x86 programs on this 64-bit machine (Debian's g++-multilib): the same
# sources, 4-byte pointers. (C too: GoogleTest's own project enables it.)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Require.cmake")
course_require_packages("${CMAKE_CURRENT_LIST_DIR}")
