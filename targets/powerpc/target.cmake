# The PowerPC target's settings (cmake/Target.cmake says what each one means).
set(COURSE_TARGET_NAME "PowerPC Linux")

# The memory walks make standard output unbuffered when main starts. These static programs carry
# no setvbuf() (no lesson calls it), so the walks set glibc's own flag for it in stdout's FILE,
# its first field, _flags: _IO_UNBUFFERED, 2, before the first write gives the stream its buffer.
set(COURSE_WALK_UNBUFFER "set var *(int *) &_IO_2_1_stdout_ |= 2")
