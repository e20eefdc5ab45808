# The x86-32 target's settings (cmake/Target.cmake says what each one means).
set(COURSE_TARGET_NAME "x86-32 Linux")
