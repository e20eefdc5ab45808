# The course as 32-bit PowerPC Linux programs, big-endian: a word's most significant byte comes
# first in memory, so uart-bytes' word 0xAABBCCDD lies there as AA BB CC DD, in the order it
# goes out on the line. qemu-ppc (Debian's qemu-user) runs each program on this machine, and
# gdb-multiarch debugs it through qemu-ppc's gdb stub (target.cmake says how).
#
# It is built by clang++ for the target powerpc-linux-gnu over Debian's PowerPC cross libraries
# (glibc, libstdc++, libgcc) and linked by their linker (binutils-powerpc-linux-gnu). Debian's
# own cross compiler, g++-powerpc-linux-gnu, would serve as well, but it cannot be installed
# beside g++-multilib, which the x86-32 target needs: apt-get removes the one for the other.
# (C too: GoogleTest's own project enables it.)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc)

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Require.cmake")
course_require_packages("${CMAKE_CURRENT_LIST_DIR}")

set(CMAKE_SYSROOT /usr/powerpc-linux-gnu)
set(CMAKE_C_COMPILER "${COURSE_TOOL_clang}")
set(CMAKE_CXX_COMPILER "${COURSE_TOOL_clang++}")
set(CMAKE_C_COMPILER_TARGET powerpc-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET powerpc-linux-gnu)
# The PLT in a segment of its own that is never both written and run, as Debian's PowerPC C
# library is built (clang's default would make the linker warn of a writable, runnable segment).
set(CMAKE_C_FLAGS_INIT -msecure-plt)
set(CMAKE_CXX_FLAGS_INIT -msecure-plt)
# Linked statically: the program carries its C library, so qemu-ppc runs it as it is, with no
# PowerPC library to look up at run time, and gdb has none to load either. (A dynamic link fails
# here anyway: the C library's libc.so names its parts by absolute paths, which the linker then
# looks for inside the sysroot, as /usr/powerpc-linux-gnu/usr/powerpc-linux-gnu/lib/...; and
# without --sysroot clang takes this machine's 32-bit x86 start-up files from /usr/lib32.)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
