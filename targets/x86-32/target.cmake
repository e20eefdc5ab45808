# The x86-32 target's settings, one set() each (cmake/target-settings.cmake says what each one
# means). Its programs run on this machine as they are, and this machine's gdb debugs them.
set(COURSE_TARGET_NAME "x86-32 Linux")
set(COURSE_DESCRIPTION "Debug build as 32-bit x86 programs (g++-multilib)")
