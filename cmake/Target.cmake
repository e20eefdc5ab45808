# What a target of the course is: one folder, targets/<name>/, and this contract. The folder's
# name is the target's everywhere: its presets (<name>, and the suite test-<name>; this machine's
# own, targets/default, has the README's ./course test), its build folder build/<name>, the word
# that ./course run, flash and walks take.
#
# targets/<name>/ holds:
#   target.cmake      every setting of the target (the table below), one set() each and nothing
#                     else: the course reads it as data, when a build is configured and with
#                     cmake -P (print-facts.cmake, for ./course and bench/run; write-presets.cmake,
#                     for its presets). An unknown or misplaced setting stops both, naming the
#                     file and the line.
#   toolchain.cmake   (every target but this machine's own) the CMake toolchain file: the system,
#                     the compilers and their flags, CMake's own settings only. It finds the
#                     target's tools first: course_require_packages(<its folder>) (Require.cmake).
#                     Without one the build is for this machine.
#   packages          the Debian packages it needs, "<package>:<what shows it is there>" a line
#                     (a program on the PATH, or a file the package installs). ./course installs
#                     them for test-<name> and run <program> <name>; the build finds each program
#                     in them as ${COURSE_TOOL_<program>} and names what is missing by its package.
#   flash-packages    (optional, a board one can buy) the Debian packages, in the form of
#                     packages, that ./course flash <program> <name> needs beside packages: the
#                     tool that writes a program into the real board, and a serial terminal. The
#                     suites need none of them, and never install them.
#   its own files     a console, a runner, headers that only it uses. What several targets share
#                     is in targets/shared/, split by where it runs: image/ is linked into a
#                     program's image (the consoles, the short strerror, the output check), host/
#                     runs on this machine (the emulator's runners, gdb's stub and connection),
#                     cmake/ is read by the course's CMake for a target (a board's console, on
#                     its UART or not).
# The presets come from the folders (write-presets.cmake writes targets/presets.json, which
# ./course keeps current and the test configure.presets-current holds to them): a target added by
# copying a folder and editing its target.cmake has its presets and its suite.
#
# A setting's words may name the target's folder (${COURSE_TARGET_DIR}), the shared one
# (${COURSE_SHARED_DIR}), the build folder (${CMAKE_BINARY_DIR}), a program of its packages file
# (${COURSE_TOOL_<program>}) and a setting given above it in the same file; nothing else, so that
# no setting depends on which file CMake reads first. "@UART@" in a setting stands for the UART of
# the console (COURSE_UARTS).
#
# Every setting a target may give, its default, and what the course does without it:
#   COURSE_TARGET_NAME           its name in the README's table of targets (the test facts.readme
#                                holds the row to what the build reports), on the walks' pages and
#                                in the bench's table. Default: "<processor> <system>", as
#                                "x86-64 Linux" for this machine.
#   COURSE_DESCRIPTION           what its configure preset builds, as cmake --list-presets shows
#                                it. Default: its folder's name.
#   COURSE_BUILD_TYPE            its presets' CMAKE_BUILD_TYPE. Default: Debug.
#   COURSE_TARGET_CXX_STANDARD   the language level its compiler can do. Default: 17, the
#                                course's own.
#   COURSE_INCLUDE_DIRECTORIES   folders of headers searched before the C library's (the C++ names
#                                of the C headers, for a C library that has none). Default: none.
#   COURSE_IMAGE_SOURCES         units linked into every program beside the lesson's (Windows'
#                                Ctrl-C). Default: none. (Every program of a bare board,
#                                CMAKE_SYSTEM_NAME Generic, also gets a .map file beside it.)
#   COURSE_CONSOLE_SOURCES       a bare board's console that is not on its UART: the files that
#                                give targets/shared/image/console.h (the Cortex-M3's semihosting
#                                console), which targets/shared/cmake/board-console.cmake compiles
#                                with console_streams.cpp (the C library's standard streams on it)
#                                as one unit, linked into every program with a short strerror().
#                                Default: none (a board whose console is on its UART has it from
#                                COURSE_UART_DRIVER).
#   COURSE_UART_DRIVER           the driver of the board's UART, for a board whose console is on it
#                                (targets/shared/cmake/uart-console.cmake: the framed console that
#                                the runner speaks, or with -DCOURSE_PLAIN_CONSOLE=ON the plain one
#                                for a serial terminal, each compiled with the driver as one unit
#                                as board-console.cmake compiles a console; a write to a UART
#                                cannot fail, so no output check). Default: none.
#   COURSE_UARTS                 the UARTs the console may use, by number (1 is the emulator's first
#                                serial line), the first by default: -DCOURSE_UART=<n> chooses, and
#                                the driver is compiled with COURSE_UART=<n>. Default: one, the
#                                driver's own.
#   COURSE_NEWLINE               CRLF where the C library writes its streams in text mode, and reads
#                                standard input so. Default: LF.
#   COURSE_READ_ERRORS_UNSEEN    why an input that cannot be read reaches the program as the end of
#                                its input, where it does. Default: empty: those cases run; with a
#                                reason they are left out, with it.
#   COURSE_NO_UNIT_TESTS         why GoogleTest cannot run on it. Default: on a bare board
#                                (CMAKE_SYSTEM_NAME Generic), that it has no hosted C++ library;
#                                elsewhere empty: the unit tests run there (through its runner).
#   COURSE_RUNNER                the command that runs one of its programs on this machine, the
#                                program after it: an emulator, through a runner that stops it with
#                                its caller (targets/shared/host). The tests, the tour and
#                                <build>/run use it. Default: none: the program runs as it is.
#   COURSE_PREPARE               a command that readies the build folder for the runner, run when
#                                the build is configured (Windows' Wine prefix). Default: none.
#   COURSE_RUNNER_FRESH          for a runner that keeps state between programs (a Wine session):
#                                the command that runs one program from the state of a fresh
#                                machine, for the runners' tests. Default: COURSE_RUNNER.
#   COURSE_BOARD                 the emulated board: its emulator and what every start of it takes;
#                                for a board whose console is a UART, before its monitor's and its
#                                serial lines' settings, which the plain console and the flash test
#                                add. Default: none.
#   COURSE_BOARD_LOAD            the emulator's option that loads an image into COURSE_BOARD, the
#                                image after it. Default: none.
#   COURSE_GDB                   the debugger for its programs. Default: gdb, for a target whose
#                                programs run on this machine as they are (no COURSE_RUNNER);
#                                otherwise none.
#   COURSE_GDB_BOARD             the command that starts one of its programs halted with a gdb stub
#                                on its standard input and output, the program after it ("@SOCKET@"
#                                for a socket of its own, which targets/shared/host/gdb-stub
#                                bridges); gdb connects through it (Debugger.cmake). Default: none:
#                                gdb runs the program itself.
#   COURSE_GDB_SETUP             gdb commands that every debugger session and memory walk of the
#                                target runs before gdb connects through COURSE_GDB_BOARD, one a
#                                list item (Windows' file names, and Wine's DLLs read from this
#                                machine). Default: none.
#   COURSE_GDB_PORT_BOARD        the board started halted, its gdb stub waiting on a TCP port of
#                                this machine ("<port>" stands for it), the image after it: as a VS
#                                Code task starts it and as OpenOCD serves gdb at a real board. The
#                                debugger tests over a port use it, and the IDE test holds the VS
#                                Code launches that debug the board (and OpenOCD's stand-in) to it.
#                                Default: none: no such tests.
#   COURSE_OPENOCD_CONFIG        a real board reached through OpenOCD: the configuration files that
#                                VS Code's Cortex-Debug launches give it (the IDE test holds them to
#                                these). Default: none.
#   COURSE_CODEBLOCKS_CONFIG     (this machine's own target: Code::Blocks runs here, with its own
#                                compiler, whatever a build's target) Code::Blocks' configuration
#                                for the lessons' projects (its default.conf: the compiler, which a
#                                fresh install asks for in a dialog on its first start, and several
#                                Code::Blocks at once), given to every Code::Blocks the course
#                                starts: the IDE tests' and COURSE_CODEBLOCKS_BUILD's. Default:
#                                none: the IDE test checks a Code::Blocks project's file only.
#   COURSE_CODEBLOCKS_BUILD      (this machine's own target) the command that builds a lesson's
#                                Code::Blocks project from a console with Code::Blocks itself, the
#                                project and its build target (Debug, Release) after it: what
#                                ./course codeblocks runs, and what the test
#                                ide.codeblocks-console.<program> holds to the README. Default:
#                                none: no such command, and no such test.
#   COURSE_NO_DEBUGGER           why a target without COURSE_GDB has no debugger: its debugger
#                                tests, tour sessions and memory walks are left out with this
#                                reason. Default: "there is no debugger for this target".
#   COURSE_NO_WALKS              why a target with a debugger has no memory walks. Default: empty:
#                                it has them (walks/).
#   COURSE_WALK_UNBUFFER         the gdb command that makes standard output unbuffered when main
#                                starts, for the memory walks. Default: a call of setvbuf(), which a
#                                hosted C library has.
#   COURSE_WALK_INPUT_READ       a gdb expression whose value is how many bytes of its standard
#                                input the program has taken, for the memory walks, which show the
#                                input read so far. Default: glibc's (the file position of
#                                descriptor 0, less what stdin's buffer holds unread); on a board
#                                with the course's own console (COURSE_CONSOLE_SOURCES or
#                                COURSE_UART_DRIVER), the console's own count.
#   COURSE_WALK_NOTES            sentences a student needs to read the addresses in a memory walk
#                                on this target, one a list item (no "|" in them), shown with every
#                                walk. Default: none.
#   COURSE_MEMORIES              a board's memories, as its linker lays the image out on them (and
#                                its registers, where the lesson's data lies near them): one
#                                "<name> <first address> <size in bytes>" a memory, the name maybe
#                                of several words, the addresses as gdb shows them, as
#                                set(COURSE_MEMORIES "flash 0x00000000 0x400000"
#                                "RAM 0x20000000 0x400000"). The memory walks' map of the address
#                                space draws them whole around the image's sections and the stack,
#                                and their test holds every section and the stack pointer inside
#                                one of them. Default: none: a program of an operating system has a
#                                process's address space, and the map shows the stretches of it
#                                that the program uses.
#   COURSE_SIZE                  its size tool, for the footprint. Default: none.
#   COURSE_FLASH_BYTES           its flash's limit: with one the build has the target "footprint"
#                                (a table of every image), the test footprint.limits and the
#                                workflow's last step. Default: none: no footprint.
#   COURSE_RAM_BYTES             its RAM's limit, in the footprint. Default: none.
#   COURSE_FLASH_BYTES_WITHOUT_PRINTF  the flash an image of a lesson that formats no number
#                                (calls no printf) may take. Default: none: only the flash limit
#                                (such an image must carry no printf engine anyway).
#   COURSE_FLASH                 the command that writes one of its programs into a real board's
#                                flash, the program's image after it: the build targets
#                                flash-<program> (Flash.cmake), which ./course flash runs in
#                                build/<name>-flash. Default: none: no flash targets.
#   COURSE_FLASH_TOOL            the tool COURSE_FLASH runs and its arguments, as the tool's own
#                                documentation gives them: "<image>" for the file it writes,
#                                "<port>" for the board's serial port. The flash test holds the
#                                command to it with a stand-in for the tool.
#   COURSE_FLASH_FORMAT          the form of that file, as objcopy names it: ihex or binary.
#   COURSE_FLASH_START           the address of flash where a binary file's first byte goes, and
#                                where an image starts.
#   COURSE_FLASH_NO_BOARD        the one line COURSE_FLASH ends with when no board answers
#                                ("@PORT@" for the port it tried).
#   COURSE_FLASH_NO_PORT         for a board on a serial port, the line when there is no port at all.
#                                Default: none: no such case.
#   COURSE_BENCH                 ON where the bench counts op-calc's instructions on the emulated
#                                board (bench/run: COURSE_BOARD's QEMU logs each instruction it
#                                runs). Default: OFF.
#   COURSE_BENCH_RATIO           with COURSE_BENCH, the most times the scanf loop's instructions a
#                                session that op-calc may take on the board: the bench fails above
#                                it. Default: none: the bench shows the ratio and holds it to
#                                nothing.
#   COURSE_BENCH_UNCOUNTED       a command that prints, for an image, the addresses of the
#                                instructions the bench leaves uncounted (a console's waits on its
#                                UART, whose count hangs on the emulator's timing), one a line, then
#                                "stop <address>", where the program has ended. Default: none: every
#                                instruction counts, to the emulator's end.
include_guard(GLOBAL)

get_filename_component(COURSE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(COURSE_SHARED_DIR "${COURSE_ROOT}/targets/shared")
set(_COURSE_CONTRACT "${CMAKE_CURRENT_LIST_FILE}")
include("${CMAKE_CURRENT_LIST_DIR}/Require.cmake")

# course_targets(<variable>): the course's targets, in the course's order: this machine's own,
# then the others by name (every folder of targets/ with a target.cmake).
function(course_targets variable)
  file(GLOB files RELATIVE "${COURSE_ROOT}/targets" "${COURSE_ROOT}/targets/*/target.cmake")
  list(TRANSFORM files REPLACE "/target[.]cmake$" "")
  list(SORT files)
  list(REMOVE_ITEM files default)
  set(${variable} default ${files} PARENT_SCOPE)
endfunction()

# course_target_settings(<variable>): the names of the settings in the table above.
function(course_target_settings variable)
  file(STRINGS "${_COURSE_CONTRACT}" entries REGEX "^#   COURSE_[A-Z0-9_]+")
  list(TRANSFORM entries REPLACE "^#   (COURSE_[A-Z0-9_]+).*$" "\\1")
  set(${variable} ${entries} PARENT_SCOPE)
endfunction()

# _course_lines(<variable> <file>): the file's lines, each "<number>:<text>" (file(STRINGS) would
# drop the empty ones, and with them the numbers).
function(_course_lines variable file)
  file(READ "${file}" text)
  # A bracket would join the lines of the list that follows, and a ";" split one (CMake's lists):
  # each stands in for itself.
  string(ASCII 2 open)
  string(ASCII 3 close)
  string(ASCII 4 semicolon)
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REPLACE ";" "${semicolon}" text "${text}")
  set(lines "")
  set(number 0)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" at)
    if(at EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${at} line)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${text}" ${at} -1 text)
    endif()
    math(EXPR number "${number} + 1")
    list(APPEND lines "${number}:${line}")
  endwhile()
  set(${variable} "${lines}" PARENT_SCOPE)
endfunction()

# _course_check_words(<where> <line> <given> <programs>): stops at a word of the line that names
# what a setting may not: anything but the target's folders, its programs and the settings given
# above it (<given>).
function(_course_check_words where line given programs)
  string(REGEX MATCHALL "\\$[A-Za-z]*[{<][^}>]*[}>]?" references "${line}")
  foreach(reference IN LISTS references)
    if(reference MATCHES "^\\$\\{(COURSE_TARGET_DIR|COURSE_SHARED_DIR|CMAKE_BINARY_DIR)\\}$")
      continue()
    elseif(reference MATCHES "^\\$\\{COURSE_TOOL_(.+)\\}$")
      if(NOT CMAKE_MATCH_1 IN_LIST programs)
        message(FATAL_ERROR "${where}: ${CMAKE_MATCH_1} is no program of its packages file, "
          "where the build finds ${reference}")
      endif()
    elseif(NOT reference MATCHES "^\\$\\{(COURSE_[A-Z0-9_]+)\\}$" OR NOT CMAKE_MATCH_1 IN_LIST given)
      message(FATAL_ERROR "${where}: ${reference}: a setting's words may name the target's "
        "folders, its programs and the settings above it, nothing else (cmake/Target.cmake)")
    endif()
  endforeach()
endfunction()

# _course_check_statement(<where> <name> <statement> <settings> <given>): stops at a whole set()
# (its words outside quotes) that is not a plain set() of a setting of the table, given once.
function(_course_check_statement where name statement settings given)
  if(NOT statement MATCHES "\\)[ \t]*$")
    message(FATAL_ERROR "${where}: the set() of ${name} does not end with its \")\"")
  endif()
  if(statement MATCHES "[ \t(](CACHE|PARENT_SCOPE|FORCE)([ \t)]|$)")
    message(FATAL_ERROR "${where}: ${name}: a setting is a plain set(), without ${CMAKE_MATCH_1}")
  endif()
  if(name MATCHES "^CMAKE_")
    message(FATAL_ERROR "${where}: ${name} is CMake's own: it belongs in the target's "
      "toolchain.cmake, which CMake reads before it chooses the compiler")
  elseif(NOT name IN_LIST settings)
    message(FATAL_ERROR "${where}: ${name} is no setting of a target (cmake/Target.cmake "
      "lists them all)")
  elseif(name IN_LIST given)
    message(FATAL_ERROR "${where}: ${name} is set a second time: each setting is one set()")
  endif()
endfunction()

# _course_check_target(<folder> <settings> <programs>): stops, naming the file and the line, at
# what target.cmake must not hold: anything but a set() of a setting of the table, set once,
# with its words naming only what they may (above).
function(_course_check_target folder settings programs)
  set(file "${folder}/target.cmake")
  file(RELATIVE_PATH shown "${COURSE_ROOT}" "${file}")
  _course_lines(lines "${file}")
  string(ASCII 4 semicolon)
  set(given "")
  set(depth 0)
  foreach(entry IN LISTS lines)
    string(REGEX REPLACE "^([0-9]+):.*$" "\\1" number "${entry}")
    string(REGEX REPLACE "^[0-9]+:" "" line "${entry}")
    if(depth EQUAL 0)
      if(line MATCHES "^[ \t]*(#.*)?$")
        continue()
      endif()
      if(NOT line MATCHES "^set\\(([A-Za-z0-9_]+)")
        _course_shown_line(line "${line}")
        message(FATAL_ERROR "${shown}:${number}: a target.cmake holds one set() for each of its settings "
          "and comments, nothing else (cmake/Target.cmake says why): ${line}")
      endif()
      set(name "${CMAKE_MATCH_1}")
      set(first ${number})
      set(statement "")
    endif()
    # The words outside quotes, without a comment: what the parentheses and keywords are in.
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" bare "${line}")
    string(REGEX REPLACE "#.*$" "" bare "${bare}")
    string(REGEX REPLACE "\"\"" "" unquoted "${bare}")
    if(unquoted MATCHES "\"")
      message(FATAL_ERROR "${shown}:${number}: a quoted word of a setting ends on its own line")
    elseif(bare MATCHES "${semicolon}")
      message(FATAL_ERROR "${shown}:${number}: a \";\" outside quotes would split a word (CMake's "
        "lists): a setting's words are separated by blanks")
    endif()
    string(APPEND statement " ${bare}")
    string(REGEX MATCHALL "\\(" opened "${bare}")
    string(REGEX MATCHALL "\\)" closed "${bare}")
    list(LENGTH opened opened)
    list(LENGTH closed closed)
    math(EXPR depth "${depth} + ${opened} - ${closed}")
    _course_check_words("${shown}:${number}" "${line}" "${given}" "${programs}")
    if(depth LESS 0)
      message(FATAL_ERROR "${shown}:${number}: a \")\" after the end of the set() of ${name}")
    elseif(depth EQUAL 0)
      _course_check_statement("${shown}:${first}" ${name} "${statement}" "${settings}" "${given}")
      list(APPEND given ${name})
    endif()
  endforeach()
  if(NOT depth EQUAL 0)
    message(FATAL_ERROR "${shown}:${first}: the set() of ${name} has no end")
  endif()
endfunction()

# _course_shown_line(<variable> <line>): a line of _course_lines() as it is in the file.
function(_course_shown_line variable line)
  string(ASCII 2 open)
  string(ASCII 3 close)
  string(ASCII 4 semicolon)
  string(REPLACE "${open}" "[" line "${line}")
  string(REPLACE "${close}" "]" line "${line}")
  string(REPLACE "${semicolon}" ";" line "${line}")
  set(${variable} "${line}" PARENT_SCOPE)
endfunction()

# _course_check_toolchain(<folder>): stops at a setting of the course in the target's toolchain
# file, which sets CMake's own settings only: one it set would be overwritten by target.cmake's,
# or be read before it.
function(_course_check_toolchain folder)
  set(toolchain "${folder}/toolchain.cmake")
  if(NOT EXISTS "${toolchain}")
    return()
  endif()
  file(RELATIVE_PATH shown "${COURSE_ROOT}" "${toolchain}")
  _course_lines(lines "${toolchain}")
  foreach(entry IN LISTS lines)
    string(REGEX REPLACE "^([0-9]+):.*$" "\\1" number "${entry}")
    if(entry MATCHES "^[0-9]+:[ \t]*set\\([ \t]*(COURSE_[A-Za-z0-9_]+|CMAKE_CROSSCOMPILING_EMULATOR|CMAKE_SIZE)[ \t)]")
      set(said "${CMAKE_MATCH_1}")
      set(name "${said}")
      if(said STREQUAL "CMAKE_CROSSCOMPILING_EMULATOR")
        set(name "COURSE_RUNNER")
      elseif(said STREQUAL "CMAKE_SIZE")
        set(name "COURSE_SIZE")
      endif()
      message(FATAL_ERROR "${shown}:${number}: ${said} is not the toolchain file's to set: "
        "the target says ${name} in its target.cmake (cmake/Target.cmake lists its settings)")
    endif()
  endforeach()
endfunction()

# course_target_facts(<folder> <prefix> [NAMES]): the settings of the target in <folder>, each
# into <prefix><setting> in the caller's scope, with the defaults that need no compiler: its
# target.cmake, checked (above), then read. A program of its packages is the path the build
# found (COURSE_TOOL_<program>) or, with NAMES, as when no build is configured, its name.
function(course_target_facts folder prefix)
  cmake_parse_arguments(arg "NAMES" "" "" ${ARGN})
  get_filename_component(target "${folder}" NAME)
  course_target_settings(settings)
  set(programs "")
  if(EXISTS "${folder}/packages")
    file(STRINGS "${folder}/packages" entries REGEX "^[^#]")
    foreach(entry IN LISTS entries)
      if(entry MATCHES "^[^:]+:([^/].*)$")
        list(APPEND programs "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  if(NOT EXISTS "${folder}/target.cmake")
    message(FATAL_ERROR "${folder} is no target of the course: it has no target.cmake")
  endif()
  _course_check_target("${folder}" "${settings}" "${programs}")
  _course_check_toolchain("${folder}")

  # A setting never comes from elsewhere (a cache, the caller): each starts empty.
  foreach(setting IN LISTS settings)
    set(${setting} "")
  endforeach()
  set(COURSE_TARGET_DIR "${folder}")
  if(arg_NAMES)
    foreach(program IN LISTS programs)
      set(COURSE_TOOL_${program} "${program}")
    endforeach()
    set(CMAKE_BINARY_DIR "${COURSE_ROOT}/build/${target}")
  endif()
  include("${folder}/target.cmake")

  if(NOT COURSE_DESCRIPTION)
    set(COURSE_DESCRIPTION "${target}")
  endif()
  if(NOT COURSE_BUILD_TYPE)
    set(COURSE_BUILD_TYPE Debug)
  endif()
  if(NOT COURSE_NEWLINE)
    set(COURSE_NEWLINE LF)
  endif()
  if(NOT COURSE_BENCH)
    set(COURSE_BENCH OFF)
  endif()
  # A target whose programs run here as they are has this machine's gdb (found when the build is
  # configured, below); any other has a debugger only if it says which.
  if(NOT COURSE_GDB AND NOT COURSE_RUNNER)
    set(COURSE_GDB gdb)
  endif()
  if(NOT COURSE_GDB AND NOT COURSE_NO_DEBUGGER)
    set(COURSE_NO_DEBUGGER "there is no debugger for this target")
  endif()
  foreach(setting IN LISTS settings)
    set(${prefix}${setting} "${${setting}}" PARENT_SCOPE)
  endforeach()
endfunction()

# In a script (cmake -P) the functions above are all there is.
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

# The target this build is for: the folder its toolchain file names (course_require_packages()),
# else this machine's own.
if(NOT COURSE_TARGET_DIR)
  set(COURSE_TARGET_DIR "${COURSE_ROOT}/targets/default")
endif()
get_filename_component(COURSE_TARGET "${COURSE_TARGET_DIR}" NAME)
course_require_packages("${COURSE_TARGET_DIR}")
course_target_facts("${COURSE_TARGET_DIR}" "")

# The defaults that need the compiler.
if(NOT COURSE_TARGET_NAME)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(COURSE_TARGET_NAME "x86-64 ${CMAKE_SYSTEM_NAME}")
  else()
    set(COURSE_TARGET_NAME "${CMAKE_SYSTEM_PROCESSOR} ${CMAKE_SYSTEM_NAME}")
  endif()
endif()
if(NOT COURSE_NO_UNIT_TESTS AND CMAKE_SYSTEM_NAME STREQUAL "Generic")
  set(COURSE_NO_UNIT_TESTS "GoogleTest needs a hosted C++ library, with threads and exceptions, which a bare board has not")
endif()
if(COURSE_GDB STREQUAL "gdb")
  find_program(COURSE_HOST_GDB NAMES gdb)
  set(COURSE_GDB "${COURSE_HOST_GDB}")
  if(NOT COURSE_GDB)
    set(COURSE_NO_DEBUGGER "gdb is missing: it comes with the Debian package gdb")
  endif()
endif()

# Its programs: a console of their own, or the one on its UART, and the headers it gives.
set(COURSE_CHECKS_OUTPUT ON)
if(COURSE_CONSOLE_SOURCES)
  include("${COURSE_SHARED_DIR}/cmake/board-console.cmake")
endif()
if(COURSE_UART_DRIVER)
  include("${COURSE_SHARED_DIR}/cmake/uart-console.cmake")
endif()
if(COURSE_INCLUDE_DIRECTORIES)
  include_directories(BEFORE SYSTEM ${COURSE_INCLUDE_DIRECTORIES})
endif()
if(DEFINED COURSE_UART)
  course_target_settings(_course_settings)
  foreach(_setting IN LISTS _course_settings)
    string(REPLACE "@UART@" "${COURSE_UART}" ${_setting} "${${_setting}}")
  endforeach()
endif()

# course_platform_program(<target>): what the target adds to each executable.
function(course_platform_program target)
  if(COURSE_IMAGE_SOURCES)
    target_sources(${target} PRIVATE ${COURSE_IMAGE_SOURCES})
  endif()
  if(COURSE_CONSOLE_SOURCES)
    list(GET COURSE_CONSOLE_SOURCES 0 console)
    # The unit after its first file, "-" for "_" (semihosting-console.cpp), as the UART consoles'.
    get_filename_component(console "${console}" NAME_WE)
    string(REPLACE "_" "-" console "${console}")
    course_board_console_unit(unit "${console}" ${COURSE_CONSOLE_SOURCES})
    course_board_console(${target} "${unit}")
  endif()
  if(COURSE_UART_DRIVER)
    course_uart_console(${target} "${COURSE_UART_DRIVER}")
  endif()
  if(CMAKE_SYSTEM_NAME STREQUAL "Generic")
    target_link_options(${target} PRIVATE "-Wl,-Map=$<TARGET_FILE:${target}>.map")
  endif()
endfunction()

# How one program runs on this machine, said here alone: the target's runner, or for a plain
# console on a UART the emulated board with its serial line straight on this terminal (Ctrl-C
# ends QEMU there).
set(CMAKE_CROSSCOMPILING_EMULATOR ${COURSE_RUNNER})
if(COURSE_UART_DRIVER AND COURSE_PLAIN_CONSOLE)
  set(CMAKE_CROSSCOMPILING_EMULATOR sh "${COURSE_SHARED_DIR}/host/run-emulator" ${COURSE_BOARD}
    -monitor none ${COURSE_UART_LINES_BEFORE} -serial stdio ${COURSE_BOARD_LOAD})
endif()

# Readying the build folder for the runner, once it is configured.
if(COURSE_PREPARE)
  execute_process(COMMAND ${COURSE_PREPARE} RESULT_VARIABLE _status OUTPUT_VARIABLE _out
    ERROR_VARIABLE _out TIMEOUT 300)
  string(STRIP "${_out}" _out)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "Readying the build folder for the ${COURSE_TARGET} target failed (${_status}): ${_out}")
  elseif(_out)
    message(STATUS "${_out}")
  endif()
endif()
