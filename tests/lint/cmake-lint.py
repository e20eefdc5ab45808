# cmake-lint's settings for the course (Debian's cmake-format package), which tests/lint/lint.sh
# gives it. Each departure from its defaults says why.

# .editorconfig's width, which an editor wraps at. (Line length itself is not checked: below.)
line_width = 100

disabled_codes = [
    # Names: the course's CMake names what a folder or script keeps in lower case, as CMake's own
    # modules do, and its settings COURSE_...; the pattern cmake-lint wants for every variable of
    # a folder's scope is neither.
    "C0103",
    # Line length: a message, a command or a URL stays on its line, so that it can be found whole;
    # the sources are wrapped at 100 columns otherwise (.editorconfig).
    "C0301",
    # A COMMENT for every custom target: one that prints its own line (walks, an echo) or runs
    # nothing (it only depends on files) would then print a second line, or one for nothing.
    "C0113",
    # Debian 12's cmake-lint (0.6.13) knows the commands as CMake 3.18 had them: it takes
    # file(CONFIGURE), file(CHMOD) and file(REAL_PATH) for unknown forms (E1126),
    # foreach(<var> RANGE <stop>) for a missing argument (E1120), and a variable named "length"
    # after string(LENGTH ...) for the keyword given twice (E1122). CMake itself stops at a wrong
    # form of any of them, which every suite's configure step would show.
    "E1120",
    "E1122",
    "E1126",
]

# A row of a table is a function of its cells (print-footprint.cmake's eight).
max_arguments = 8
