# This machine's own target, the preset "default" (cmake/target-settings.cmake says what each
# means): every other default holds. Its name in docs/targets.md's table is the one the course's
# PC has, "x86-64 Linux", taken from the compiler's report (another machine gets its own).
set(COURSE_DESCRIPTION "Debug build for this machine (step through the programs in gdb)")

# The lessons' Code::Blocks projects, built with Code::Blocks itself: its configuration of the
# course's own (codeblocks.conf, beside this file), which answers its first start's question, and
# the console build that ./course codeblocks runs with it (codeblocks-build, beside this file).
set(COURSE_CODEBLOCKS_CONFIG "${COURSE_TARGET_DIR}/codeblocks.conf")
set(COURSE_CODEBLOCKS_BUILD sh "${COURSE_TARGET_DIR}/codeblocks-build" "${COURSE_CODEBLOCKS_CONFIG}")
