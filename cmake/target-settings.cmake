# Every setting a target may give in its target.cmake: one course_setting() each, with its name,
# its default (what the course does without it) and what it means. The course reads this table
# as data (course_target_settings() in Target.cmake): a setting it lacks stops the configure step.
# docs/adding-a-target.md shows it, written from here (cmake/write-docs.cmake; the test
# docs.current holds the page to this file).
#
# A setting's words may name the target's folder (${COURSE_TARGET_DIR}), the shared one
# (${COURSE_SHARED_DIR}), the build folder (${CMAKE_BINARY_DIR}), a program of its packages file
# (${COURSE_TOOL_<program>}) and a setting given above it in the same file; nothing else, so that
# no setting depends on which file CMake reads first. "@UART@" in a setting stands for the UART of
# the console (COURSE_UARTS).

course_setting(COURSE_TARGET_NAME
  DEFAULT [=["<processor> <system>", as "x86-64 Linux" for this machine.]=]
  MEANING [=[Its name in the table of what each target decides (docs/targets.md; the test
    facts.readme holds the row to what the build reports), on the walks' pages and in the bench's
    table.]=])
course_setting(COURSE_DESCRIPTION
  DEFAULT [=[Its folder's name.]=]
  MEANING [=[What its configure preset builds, as cmake --list-presets shows it.]=])
course_setting(COURSE_BUILD_TYPE
  DEFAULT [=[Debug.]=]
  MEANING [=[Its presets' CMAKE_BUILD_TYPE.]=])
course_setting(COURSE_TARGET_CXX_STANDARD
  DEFAULT [=[17, the course's own.]=]
  MEANING [=[The language level its compiler can do.]=])
course_setting(COURSE_INCLUDE_DIRECTORIES
  DEFAULT [=[None.]=]
  MEANING [=[Folders of headers searched before the C library's (the C++ names of the C headers, for
    a C library that has none).]=])
course_setting(COURSE_IMAGE_SOURCES
  DEFAULT [=[None. (Every program of a bare board, CMAKE_SYSTEM_NAME Generic, also gets a .map file
    beside it.)]=]
  MEANING [=[Units linked into every program beside the lesson's (Windows' Ctrl-C).]=])
course_setting(COURSE_CONSOLE_SOURCES
  DEFAULT [=[None (a board whose console is on its UART has it from COURSE_UART_DRIVER).]=]
  MEANING [=[A bare board's console that is not on its UART: the files that give
    targets/shared/image/console.h (the Cortex-M3's semihosting console), which
    targets/shared/cmake/board-console.cmake compiles with console_streams.cpp (the C library's
    standard streams on it) as one unit, linked into every program with a short strerror().]=])
course_setting(COURSE_UART_DRIVER
  DEFAULT [=[None.]=]
  MEANING [=[The driver of the board's UART, for a board whose console is on it
    (targets/shared/cmake/uart-console.cmake: the framed console that the runner speaks, or with
    -DCOURSE_PLAIN_CONSOLE=ON the plain one for a serial terminal, each compiled with the driver as
    one unit as board-console.cmake compiles a console; a write to a UART cannot fail, so no output
    check).]=])
course_setting(COURSE_UARTS
  DEFAULT [=[One, the driver's own.]=]
  MEANING [=[The UARTs the console may use, by number (1 is the emulator's first serial line), the
    first by default: -DCOURSE_UART=<n> chooses, and the driver is compiled with
    COURSE_UART=<n>.]=])
course_setting(COURSE_NEWLINE
  DEFAULT [=[LF.]=]
  MEANING [=[CRLF where the C library writes its streams in text mode, and reads standard input
    so.]=])
course_setting(COURSE_READ_ERRORS_UNSEEN
  DEFAULT [=[Empty: those cases run; with a reason they are left out, with it.]=]
  MEANING [=[Why an input that cannot be read reaches the program as the end of its input, where it
    does.]=])
course_setting(COURSE_WRITE_ERRORS_UNSEEN
  DEFAULT [=[Empty: the program names the host's reason.]=]
  MEANING [=[Why a write that the host did not take fails with EIO whatever the host's reason (a
    closed pipe, a full disk), where it does.]=])
course_setting(COURSE_NO_UNIT_TESTS
  DEFAULT [=[On a bare board (CMAKE_SYSTEM_NAME Generic), that it has no hosted C++ library;
    elsewhere empty: the unit tests run there (through its runner).]=]
  MEANING [=[Why GoogleTest cannot run on it.]=])
course_setting(COURSE_RUNNER
  DEFAULT [=[None: the program runs as it is.]=]
  MEANING [=[The command that runs one of its programs on this machine, the program after it: an
    emulator, through a runner that stops it with its caller (targets/shared/host). The tests, the
    tour and <build>/run use it.]=])
course_setting(COURSE_PREPARE
  DEFAULT [=[None.]=]
  MEANING [=[A command that readies the build folder for the runner, run when the build is
    configured (Windows' Wine prefix).]=])
course_setting(COURSE_RUNNER_FRESH
  DEFAULT [=[COURSE_RUNNER.]=]
  MEANING [=[For a runner that keeps state between programs (a Wine session): the command that runs
    one program from the state of a fresh machine, for the runners' tests.]=])
course_setting(COURSE_BOARD
  DEFAULT [=[None.]=]
  MEANING [=[The emulated board: its emulator and what every start of it takes; for a board whose
    console is a UART, before its monitor's and its serial lines' settings, which the plain console
    and the flash test add.]=])
course_setting(COURSE_BOARD_LOAD
  DEFAULT [=[None.]=]
  MEANING [=[The emulator's option that loads an image into COURSE_BOARD, the image after it.]=])
course_setting(COURSE_GDB
  DEFAULT [=[gdb, for a target whose programs run on this machine as they are (no COURSE_RUNNER);
    otherwise none.]=]
  MEANING [=[The debugger for its programs.]=])
course_setting(COURSE_GDB_BOARD
  DEFAULT [=[None: gdb runs the program itself.]=]
  MEANING [=[The command that starts one of its programs halted with a gdb stub on its standard
    input and output, the program after it ("@SOCKET@" for a socket of its own, which
    targets/shared/host/gdb-stub bridges); gdb connects through it (Debugger.cmake).]=])
course_setting(COURSE_GDB_BOARD_NAME
  DEFAULT [=["the board".]=]
  MEANING [=[What gdb reaches through COURSE_GDB_BOARD, as the debugger's and the walks' lines name it
    ("gdb could not connect to <it>", "did <it> end?"): an emulator that is no board, or Wine's
    gdbserver.exe.]=])
course_setting(COURSE_GDB_SETUP
  DEFAULT [=[None.]=]
  MEANING [=[gdb commands that every debugger session and memory walk of the target runs before gdb
    connects through COURSE_GDB_BOARD, one a list item (Windows' file names, and Wine's DLLs read
    from this machine).]=])
course_setting(COURSE_GDB_PORT_BOARD
  DEFAULT [=[None: no such tests.]=]
  MEANING [=[The board started halted, its gdb stub waiting on a TCP port of this machine ("<port>"
    stands for it), the image after it: as a VS Code task starts it and as OpenOCD serves gdb at a
    real board. The debugger tests over a port use it, and the IDE test holds the VS Code launches
    that debug the board (and OpenOCD's stand-in) to it.]=])
course_setting(COURSE_OPENOCD_CONFIG
  DEFAULT [=[None.]=]
  MEANING [=[A real board reached through OpenOCD: the configuration files that VS Code's
    Cortex-Debug launches give it (the IDE test holds them to these).]=])
course_setting(COURSE_CODEBLOCKS_CONFIG
  DEFAULT [=[None: the IDE test checks a Code::Blocks project's file only.]=]
  MEANING [=[(this machine's own target: Code::Blocks runs here, with its own compiler, whatever a
    build's target) Code::Blocks' configuration for the lessons' projects (its default.conf: the
    compiler, which a fresh install asks for in a dialog on its first start, and several
    Code::Blocks at once), given to every Code::Blocks the course starts: the IDE tests' and
    COURSE_CODEBLOCKS_BUILD's.]=])
course_setting(COURSE_CODEBLOCKS_BUILD
  DEFAULT [=[None: no such command, and no such test.]=]
  MEANING [=[(this machine's own target) the command that builds a lesson's Code::Blocks project
    from a console with Code::Blocks itself, the project and its build target (Debug, Release) after
    it: what ./course codeblocks runs, and what the test ide.codeblocks-console.<program> holds to
    the lesson's README.]=])
course_setting(COURSE_NO_DEBUGGER
  DEFAULT [=["there is no debugger for this target".]=]
  MEANING [=[Why a target without COURSE_GDB has no debugger: its debugger tests, tour sessions and
    memory walks are left out with this reason.]=])
course_setting(COURSE_NO_WALKS
  DEFAULT [=[Empty: it has them (walks/).]=]
  MEANING [=[Why a target with a debugger has no memory walks.]=])
course_setting(COURSE_WALK_UNBUFFER
  DEFAULT [=[a call of setvbuf(), which a hosted C library has.]=]
  MEANING [=[The gdb command that makes standard output unbuffered when main starts, for the memory
    walks.]=])
course_setting(COURSE_WALK_INPUT_READ
  DEFAULT [=[glibc's (the file position of descriptor 0, less what stdin's buffer holds unread); on
    a board with the course's own console (COURSE_CONSOLE_SOURCES or COURSE_UART_DRIVER), the
    console's own count.]=]
  MEANING [=[A gdb expression whose value is how many bytes of its standard input the program has
    taken, for the memory walks, which show the input read so far.]=])
course_setting(COURSE_WALK_NOTES
  DEFAULT [=[None.]=]
  MEANING [=[Sentences a student needs to read the addresses in a memory walk on this target, one a
    list item (no "|" in them), shown with every walk.]=])
course_setting(COURSE_MEMORIES
  DEFAULT [=[None: a program of an operating system has a process's address space, and the map shows
    the stretches of it that the program uses.]=]
  MEANING [=[A board's memories, as its linker lays the image out on them (and its registers, where
    the lesson's data lies near them; with picolibc, the course hands its "flash" and "RAM" to the
    linker as __flash and __ram, the one place they are given): one "<name> <first address> <size in
    bytes>" a memory, the name maybe of several words, the addresses as gdb shows them, as
    set(COURSE_MEMORIES "flash 0x00000000 0x400000" "RAM 0x20000000 0x400000"). The memory walks'
    map of the address space draws them whole around the image's sections and the stack, and their
    test holds every section and the stack pointer inside one of them.]=])
course_setting(COURSE_SIZE
  DEFAULT [=[None.]=]
  MEANING [=[Its size tool, for the footprint.]=])
course_setting(COURSE_FLASH_BYTES
  DEFAULT [=[None: no footprint.]=]
  MEANING [=[Its flash's limit: with one the build has the target "footprint" (a table of every
    image), the test footprint.limits and the workflow's last step.]=])
course_setting(COURSE_RAM_BYTES
  DEFAULT [=[None.]=]
  MEANING [=[Its RAM's limit, in the footprint.]=])
course_setting(COURSE_FLASH_BYTES_WITHOUT_PRINTF
  DEFAULT [=[None: only the flash limit (such an image must carry no printf engine anyway).]=]
  MEANING [=[The flash an image of a lesson that formats no number (calls no printf) may take.]=])
course_setting(COURSE_FLASH
  DEFAULT [=[None: no flash targets.]=]
  MEANING [=[The command that writes one of its programs into a real board's flash, the program's
    image after it: the build targets flash-<program> (Flash.cmake), which ./course flash runs in
    build/<name>-flash.]=])
course_setting(COURSE_FLASH_TOOL
  DEFAULT [=[None.]=]
  MEANING [=[The tool COURSE_FLASH runs and its arguments, as the tool's own documentation gives
    them: "<image>" for the file it writes, "<port>" for the board's serial port. The flash test
    holds the command to it with a stand-in for the tool.]=])
course_setting(COURSE_FLASH_FORMAT
  DEFAULT [=[None.]=]
  MEANING [=[The form of that file, as objcopy names it: ihex or binary.]=])
course_setting(COURSE_FLASH_START
  DEFAULT [=[None.]=]
  MEANING [=[The address of flash where a binary file's first byte goes, and where an image
    starts.]=])
course_setting(COURSE_FLASH_NO_BOARD
  DEFAULT [=[None.]=]
  MEANING [=[The one line COURSE_FLASH ends with when no board answers ("@PORT@" for the port it
    tried).]=])
course_setting(COURSE_FLASH_NO_PORT
  DEFAULT [=[None: no such case.]=]
  MEANING [=[For a board on a serial port, the line when there is no port at all.]=])
course_setting(COURSE_BENCH
  DEFAULT [=[OFF.]=]
  MEANING [=[ON where the bench counts op-calc's instructions on the emulated board (bench/run:
    COURSE_BOARD's QEMU logs each instruction it runs).]=])
course_setting(COURSE_BENCH_RATIO
  DEFAULT [=[None: the bench shows the ratio and holds it to nothing.]=]
  MEANING [=[With COURSE_BENCH, the most times the scanf loop's instructions a session that op-calc
    may take on the board: the bench fails above it.]=])
course_setting(COURSE_BENCH_FLOOR_RATIO
  DEFAULT [=[None: the bench shows the ratio only.]=]
  MEANING [=[With COURSE_BENCH, the most times the board floor's instructions (bench/board_floor.cpp)
    a session that op-calc may take there: the bench fails above it.]=])
course_setting(COURSE_BENCH_UNCOUNTED
  DEFAULT [=[None: every instruction counts, to the emulator's end.]=]
  MEANING [=[A command that prints, for an image, the addresses of the instructions the bench leaves
    uncounted (a console's waits on its UART, whose count hangs on the emulator's timing), one a
    line, "twice <address>" for one that the emulator logs twice each time it runs it, then
    "stop <address>", where the program has ended.]=])
