# The course as Windows programs (x86-64), built with Debian's MinGW-w64 cross compiler and run
# under Wine, as a student's Windows PC runs them. The programs are linked statically, so that
# each .exe needs no DLL of the compiler's. (The compilers with POSIX threads: GoogleTest needs
# std::mutex, which the win32 thread model lacks.) How they run under Wine is in target.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Require.cmake")
course_require_packages("${CMAKE_CURRENT_LIST_DIR}")
# C too: GoogleTest's own project enables it.
set(CMAKE_C_COMPILER "${COURSE_TOOL_x86_64-w64-mingw32-gcc-posix}")
set(CMAKE_CXX_COMPILER "${COURSE_TOOL_x86_64-w64-mingw32-g++-posix}")
set(CMAKE_RC_COMPILER "${COURSE_TOOL_x86_64-w64-mingw32-windres}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
