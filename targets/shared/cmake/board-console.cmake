# The console of a board's programs (targets/shared/image/console.h says what one is): Target.cmake
# reads this file for a target that names its console's files (COURSE_CONSOLE_SOURCES), and
# uart-console.cmake for a board whose console is its UART (COURSE_UART_DRIVER):
#   course_board_console_unit(<variable> <name> <files...>)  writes <name>.cpp into the build
#       folder's board-console/: the console's files (a UART's driver and the console on it, or
#       the semihosting console) and console_streams.cpp, the C library's standard streams on
#       them, as one unit; <variable> is its path.
#   course_board_console(<program> <unit>)  links such a unit (or a generator expression that
#       names one) into the program, with a short strerror().
include_guard(GLOBAL)

# How much of its input a program has read, for the memory walks: the count that
# console_streams.cpp keeps of the bytes it hands the C library, the same on every such board. The
# console has no debug information (below): gdb is told the variable's type, an unsigned int. (A
# default, which a target.cmake may still give.)
if(NOT COURSE_WALK_INPUT_READ)
  set(COURSE_WALK_INPUT_READ "(unsigned int) course_input_read")
endif()

# The calls that console_streams.cpp takes over from the C library (-Wl,--wrap=<name>: the linker
# sends each call of <name> to __wrap_<name>, and __real_<name> to the library's own): exit(),
# where the console learns the end and the status, those that write a string or a byte, which
# reach standard output without a call of the stream's put function for each byte, those that
# read a byte, and ungetc(), which puts one back.
set(COURSE_CONSOLE_WRAPPED exit fputs puts fputc putc putchar fwrite fgetc getc getchar ungetc)
# On the ATmega328P also vfscanf(), which scanf() and its kin call, where the stream's count of the
# bytes read starts again (console_streams.cpp).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "avr")
  list(APPEND COURSE_CONSOLE_WRAPPED vfscanf)
endif()

# One unit, so that the compiler can put the small functions that handle a byte (the driver's
# send and receive, the console's, the stream's) into the loops that call them, with inlining on
# (-finline) whatever the build's own flags say: a call or two for every byte would cost more
# than the work. Nobody
# steps through the console (the debugger sessions and the memory walks step over it), and it is
# built without debug information (-g0): the linker drops the functions a program does not call
# (a wrap of fwrite, say), but their debug information would stay, at address 0, where the code of
# the Cortex-M3 and the ATmega328P starts, and gdb would take main for one of them.
function(course_board_console_unit variable name)
  set(unit "${CMAKE_BINARY_DIR}/board-console/${name}.cpp")
  # Each file by its name alone, its folder on the program's include path (course_board_console):
  # a path that holds a quote could not stand in an #include.
  set(text "// The board's console as one unit (targets/shared/cmake/board-console.cmake).\n")
  set(folders "")
  foreach(file IN LISTS ARGN ITEMS "${COURSE_SHARED_DIR}/image/console_streams.cpp")
    get_filename_component(folder "${file}" DIRECTORY)
    get_filename_component(file "${file}" NAME)
    # The unit's own folder is searched first: a file of the same name would be the unit itself.
    if(file STREQUAL "${name}.cpp")
      message(FATAL_ERROR "the board console's unit ${name}.cpp would include itself: "
        "name it otherwise than its files")
    endif()
    list(APPEND folders "${folder}")
    string(APPEND text "#include \"${file}\" // NOLINT(bugprone-suspicious-include)\n")
  endforeach()
  file(CONFIGURE OUTPUT "${unit}" CONTENT "${text}")
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL APPEND PROPERTY COURSE_CONSOLE_UNITS "${unit}")
  set_property(GLOBAL APPEND PROPERTY COURSE_CONSOLE_FOLDERS ${folders})
  set(${variable} "${unit}" PARENT_SCOPE)
endfunction()

# course_board_console(<program> <unit>): the unit in the program, the console's folders on its
# include path (the unit names its files by name alone), the unit's options, the calls wrapped.
function(course_board_console target unit)
  target_sources(${target} PRIVATE "${unit}" "${COURSE_SHARED_DIR}/image/short_strerror.cpp")
  get_property(folders GLOBAL PROPERTY COURSE_CONSOLE_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  target_include_directories(${target} PRIVATE ${folders})
  get_property(units GLOBAL PROPERTY COURSE_CONSOLE_UNITS)
  set_source_files_properties(${units} TARGET_DIRECTORY ${target}
    PROPERTIES COMPILE_OPTIONS "-finline;-g0")
  list(TRANSFORM COURSE_CONSOLE_WRAPPED PREPEND "-Wl,--wrap=" OUTPUT_VARIABLE wrapped)
  target_link_options(${target} PRIVATE ${wrapped})
endfunction()
