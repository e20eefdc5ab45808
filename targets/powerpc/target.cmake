# The PowerPC target's settings (cmake/Target.cmake says what each one means).
set(COURSE_TARGET_NAME "PowerPC Linux")
