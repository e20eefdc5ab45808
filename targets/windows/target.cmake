# The Windows target's settings, one set() each (cmake/target-settings.cmake says what each one
# means).
set(COURSE_TARGET_NAME "Windows x64")
set(COURSE_DESCRIPTION "Windows x64 programs (MinGW-w64), run under Wine")

# CTest runs each test program through Wine (wine-run, beside this file), in a Wine prefix of this
# build folder's own, made when the build is configured (make-wineprefix, beside this file), with
# the first program of each Wine session in it (session_start.cpp, which wine-run runs first and
# make-wineprefix builds with the target's compiler).
set(COURSE_PREPARE sh "${COURSE_TARGET_DIR}/make-wineprefix" "${CMAKE_BINARY_DIR}/wineprefix" "${COURSE_TOOL_wine}"
  "${COURSE_TOOL_wineserver}" "${COURSE_TOOL_x86_64-w64-mingw32-g++-posix}")
set(COURSE_RUNNER sh "${COURSE_TARGET_DIR}/wine-run" "${CMAKE_BINARY_DIR}/wineprefix")

# For the runners' tests: wine-run in a Wine session of its own, as on a fresh machine.
set(COURSE_RUNNER_FRESH sh "${COURSE_TARGET_DIR}/wine-run-fresh" "${CMAKE_BINARY_DIR}/wineprefix")

# Ctrl-C ends a program as Windows ends it (ctrl_c.cpp, linked into every program), which wine-run
# turns into the end that a Linux program has.
set(COURSE_IMAGE_SOURCES "${COURSE_TARGET_DIR}/ctrl_c.cpp")

# The C runtime writes stdout and stderr in text mode: each "\n" a program writes reaches a file
# or pipe as "\r\n" (a Windows console shows the same lines either way).
set(COURSE_NEWLINE CRLF)

# The debugger: the program started halted under Wine's gdbserver.exe (gdb-server, beside this
# file, in this build folder's Wine prefix), which gdb reaches with "target remote | <these words>
# <program>". gdbserver listens on a port that it picks itself and only this machine reaches;
# gdb-server bridges it to gdb's pipe and ends gdbserver, Wine's side and the program with gdb.
set(COURSE_GDB "${COURSE_TOOL_gdb-multiarch}")
set(COURSE_GDB_BOARD sh "${COURSE_TARGET_DIR}/gdb-server" "${CMAKE_BINARY_DIR}/wineprefix"
  /usr/share/win64/gdbserver.exe)
# (No board and no emulator: what gdb's lines name.)
set(COURSE_GDB_BOARD_NAME "Wine's gdbserver.exe")
# What gdb needs before it connects: Windows' file names, and Wine's DLLs from this machine.
set(COURSE_GDB_SETUP "source ${COURSE_TARGET_DIR}/gdb-wine.py")

# The memory walks make standard output unbuffered when main starts, as setvbuf(stdout, 0,
# _IONBF, 0) would: msvcrt's flag for it (_IONBF, 4) in stdout's FILE, the second of the C
# library's array of them (__iob_func()), 48 bytes each, its _flag 24 bytes in, before the first
# write gives the stream its buffer. (This gdb cannot call setvbuf() itself: it would pass the
# arguments as Linux passes them, not as Windows does.)
set(COURSE_WALK_UNBUFFER "set var ((int *) __iob_func())[18] |= 4")
# And how much of its input the program has taken (gdb-wine.py says how it knows).
set(COURSE_WALK_INPUT_READ "$course_input_read()")

# What a student reads beside the walk's addresses, each a difference from x86-64 Linux (the walk
# of the same lesson on the PC, which the page shows beside it).
set(COURSE_WALK_NOTES
  "Windows x64 is LLP64: a long and an unsigned long are 4 bytes, as an int is, and a pointer and a size_t 8. x86-64 Linux is LP64, where a long is 8 bytes, as a pointer is: student-table's position, an unsigned long, takes 4 bytes here and 8 there."
  "The program is a PE file. Its code is in .text, its constants (the string literals among them) in .rdata, its data given a value in .data and its zeroed data in .bss, beside tables that Windows reads: .pdata and .xdata (how to unwind each function's frame), .idata (the DLL functions it calls), .CRT (the C runtime's start-up list) and .tls (thread-local data). x86-64 Linux's ELF file has .text, .rodata, .data and .bss."
  "Wine loads the program at the address its linker chose, 0x140000000, its sections from a page above it (the PE headers come first). Windows itself may move it each start, as the file allows (its .reloc section says what to fix). The C library is a DLL, msvcrt.dll, loaded with ntdll.dll, kernel32.dll and kernelbase.dll where Wine puts them. On x86-64 Linux under gdb the program lies at 0x555555554000 and the C library (libc.so.6) near 0x7ffff7dd0000."
  "The main thread's stack lies low, under the program: the 2 MiB that the PE file asks for, ending near 0x220000 under Wine, where the thread's information block (TEB) says, and growing down from there. On x86-64 Linux it lies at the top of the address space, ending at 0x7ffffffff000 under gdb."
  "A call passes its first four arguments in registers (rcx, rdx, r8, r9) and leaves 32 bytes free above the return address, in the caller's frame, where the function may keep them (the shadow space). On x86-64 Linux the first six go in registers (rdi, rsi, rdx, rcx, r8, r9), with no shadow space, and a function may use 128 bytes below its stack pointer (the red zone)."
  "The C runtime writes the output in text mode: each \\n that the program writes reaches a file as \\r\\n. The output shown is what the program wrote, as on every target.")
