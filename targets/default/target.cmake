# This machine's own target, the preset "default" (cmake/Target.cmake says what each setting
# means): every other default holds. Its name in the README's table is the one the course's PC
# has, "x86-64 Linux", taken from the compiler's report (another machine gets its own).
set(COURSE_DESCRIPTION "Debug build for this machine (step through the programs in gdb)")
