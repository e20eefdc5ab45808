# What a target of the course is: one folder, targets/<name>/, and this contract. Course.cmake
# includes this file once the compiler is known; everything about the target comes from its folder.
#
# targets/<name>/ holds:
#   toolchain.cmake   (every target but this machine's own, targets/default) the CMake toolchain
#                     file its presets name: compilers and flags, the settings marked (toolchain)
#                     below, and COURSE_TARGET_DIR, its own folder. Without one the build is for
#                     this machine.
#   presets.json      its CMake presets: configure, build and test presets named <name> and the
#                     workflow test-<name>; the course's CMakePresets.json includes it (one line).
#   packages          the Debian packages it needs, "<package>:<what shows it is there>" a line
#                     (a program on the PATH, or a file the package installs). ./course installs
#                     them for test-<name> and run <program> <name>; the toolchain finds its tools
#                     in them (course_require_packages() in Require.cmake) and names what is
#                     missing by its package.
#   target.cmake      (optional) the settings marked (target.cmake) below, read here.
#   flash-packages    (optional, a board one can buy) the Debian packages, in the form of
#                     packages, that ./course flash <program> <name> needs beside packages: the
#                     tool that writes a program into the real board, and a serial terminal. The
#                     suites need none of them, and never install them.
#   its own files     a console, a runner, headers that only it uses. What several targets share
#                     (the semihosting console, the short strerror, the output check, the
#                     emulator's runner, gdb's connection) is in targets/shared/, split by where
#                     it runs: image/ is linked into a program's image (the consoles, the short
#                     strerror, the output check), host/ runs on this machine (the emulator's
#                     runners, gdb's stub and connection), cmake/ is read by a target's CMake.
#
# Every setting a target may give, its default, and what the course does without it:
#   COURSE_TARGET_NAME           (target.cmake) its name in the README's table of targets, which
#                                the test facts.readme holds to what it reports. Default:
#                                "<processor> <system>", as "x86-64 Linux" for this machine.
#   COURSE_TARGET_CXX_STANDARD   (toolchain) the language level its compiler can do. Default: 17,
#                                the course's own.
#   CMAKE_CROSSCOMPILING_EMULATOR (toolchain) the command that runs one of its programs on this
#                                machine, the program after it: an emulator, through a runner of
#                                targets/shared/host that stops it with its caller. Default: none: the
#                                program runs as it is. The tests, the tour and <build>/run use it.
#   CMAKE_SIZE                   (toolchain) its size tool, for the footprint. Default: none.
#   course_platform_program(<target>)  (target.cmake) what the course adds to each executable:
#                                start-up code, its console, a map file. Default: nothing.
#   COURSE_CHECKS_OUTPUT         (target.cmake) OFF where a program's writes cannot fail (a UART,
#                                whose runner checks the host's side instead). Default: ON: every
#                                program gets targets/shared/image/output_check.cpp.
#   COURSE_NEWLINE               (target.cmake) CRLF where the C library writes its streams in text
#                                mode, and reads standard input so. Default: LF.
#   COURSE_READ_ERRORS_UNSEEN    (target.cmake) why an input that cannot be read reaches the program
#                                as the end of its input, where it does. Default: empty: those cases
#                                run; with a reason they are left out, with it.
#   COURSE_GDB                   (toolchain) the debugger for its programs. Default: gdb for this
#                                machine's own builds; none for another target.
#   COURSE_GDB_BOARD             (toolchain) the command that starts one of its programs halted with
#                                a gdb stub on its standard input and output, the program after it;
#                                gdb connects through it (Debugger.cmake). Default: none: gdb runs
#                                the program itself.
#   COURSE_NO_DEBUGGER           (target.cmake) why a target without COURSE_GDB has no debugger:
#                                its debugger tests, tour sessions and memory walks are left out
#                                with this reason. Default: "there is no debugger for this target".
#   COURSE_NO_UNIT_TESTS         (target.cmake) why GoogleTest cannot run on it. Default: on a bare
#                                board (CMAKE_SYSTEM_NAME Generic), that it has no hosted C++ library;
#                                elsewhere empty: the unit tests run there (through its emulator).
#   COURSE_FLASH                 (toolchain) the command that writes one of its programs into a real
#                                board's flash, the program's image after it: the build targets
#                                flash-<program> (Flash.cmake), which ./course flash runs in
#                                build/<name>-flash. Default: none: no flash targets.
#   COURSE_UART_BOARD, COURSE_UART_BOARD_LOAD  (toolchain) on a board whose console is its UART
#                                (targets/shared/cmake/uart-console.cmake, which gives the option
#                                COURSE_PLAIN_CONSOLE): the emulator with the board, before its
#                                serial line's setting, and the option that loads an image after
#                                it; the test of the plain console puts the line on a
#                                pseudo-terminal. Default: none: no such test.
#   COURSE_WALK_UNBUFFER         (target.cmake) the gdb command that makes standard output
#                                unbuffered when main starts, for the memory walks. Default: a
#                                call of setvbuf(), which a hosted C library has.
#   COURSE_WALK_INPUT_READ       (target.cmake) a gdb expression whose value is how many bytes of
#                                its standard input the program has taken, for the memory walks,
#                                which show the input read so far. Default: glibc's (the file
#                                position of descriptor 0, less what stdin's buffer holds unread).
#   COURSE_WALK_NOTES            (target.cmake) sentences a student needs to read the addresses in
#                                a memory walk on this target, one a list item (no "|" in them),
#                                shown with every walk. Default: none.
#   COURSE_WALK_BOARD, COURSE_WALK_FRAMED  (target.cmake) on a board whose console is on the
#                                emulator's standard streams only for a memory walk: the command
#                                that starts the board halted for gdb so (as COURSE_GDB_BOARD),
#                                and ON where that console frames its line for the course's runner,
#                                which targets/shared/host/gdb-stub then speaks for the walk.
#                                Default: the debugger's COURSE_GDB_BOARD, and OFF.
#   COURSE_NO_WALKS              (target.cmake) why a target with a debugger has no memory walks.
#                                Default: empty: it has them (walks/). Set in target.cmake itself,
#                                on a line of its own: ./course reads it there, before any build.
#   COURSE_MEMORIES              (target.cmake) a board's memories, as its linker lays the image out
#                                on them (and its registers, where the lesson's data lies near
#                                them): one "<name> <first address> <size in bytes>" a memory,
#                                the name maybe of several words, the addresses as gdb shows them,
#                                as set(COURSE_MEMORIES "flash 0x00000000 0x400000"
#                                "RAM 0x20000000 0x400000"). The memory walks' map of the address
#                                space draws them whole around the image's sections and the
#                                stack, and their test holds every section and the stack pointer
#                                inside one of them. Default: none: a program of an operating
#                                system has a process's address space, and the map shows the
#                                stretches of it that the program uses.
#   COURSE_FLASH_BYTES, COURSE_RAM_BYTES  (target.cmake) its memories' limits: with a flash limit
#                                the build has the target "footprint" (a table of every image) and
#                                the test footprint.limits. Default: none: no footprint.
#   COURSE_FLASH_BYTES_WITHOUT_PRINTF  (target.cmake) the flash an image of a lesson that formats
#                                no number (calls no printf) may take. Default: none: only the
#                                flash limit (such an image must carry no printf engine anyway).
# The presets name the build folder build/<preset>, and COURSE_TARGET, the name ./course run and
# the lessons' "Try this" give the target (its preset's; "default" for this machine's).
include_guard(GLOBAL)

get_filename_component(COURSE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(COURSE_SHARED_DIR "${COURSE_ROOT}/targets/shared")
if(NOT COURSE_TARGET_DIR)
  set(COURSE_TARGET_DIR "${COURSE_ROOT}/targets/default")
endif()

# The defaults, before the target's own settings.
function(course_platform_program target)
endfunction()
set(COURSE_CHECKS_OUTPUT ON)
set(COURSE_NEWLINE LF)
set(COURSE_READ_ERRORS_UNSEEN "")
set(COURSE_NO_UNIT_TESTS "")
if(CMAKE_SYSTEM_NAME STREQUAL "Generic")
  set(COURSE_NO_UNIT_TESTS "GoogleTest needs a hosted C++ library, with threads and exceptions, which a bare board has not")
endif()
set(COURSE_MEMORIES "")
if(NOT COURSE_GDB AND NOT CMAKE_CROSSCOMPILING)
  find_program(COURSE_GDB NAMES gdb)
endif()

if(EXISTS "${COURSE_TARGET_DIR}/target.cmake")
  include("${COURSE_TARGET_DIR}/target.cmake")
  # ./course tells the targets with memory walks from their target.cmake alone, before anything is
  # configured: a target without walks must say so there, not in a file that it includes.
  file(STRINGS "${COURSE_TARGET_DIR}/target.cmake" _said REGEX "^set\\(COURSE_NO_WALKS ")
  if(COURSE_NO_WALKS AND NOT _said)
    message(FATAL_ERROR "${COURSE_TARGET_DIR}/target.cmake: this target has no memory walks, but no line "
      "of its own says so (set(COURSE_NO_WALKS \"<why>\")), where ./course looks for it")
  endif()
endif()

if(NOT COURSE_TARGET_NAME)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(COURSE_TARGET_NAME "x86-64 ${CMAKE_SYSTEM_NAME}")
  else()
    set(COURSE_TARGET_NAME "${CMAKE_SYSTEM_PROCESSOR} ${CMAKE_SYSTEM_NAME}")
  endif()
endif()
if(NOT COURSE_GDB AND NOT COURSE_NO_DEBUGGER)
  if(CMAKE_CROSSCOMPILING)
    set(COURSE_NO_DEBUGGER "there is no debugger for this target")
  else()
    set(COURSE_NO_DEBUGGER "gdb is missing: it comes with the Debian package gdb")
  endif()
endif()
