// The C library's three standard streams on the board's console (console.h): unbuffered, so each
// byte goes out on the line as soon as the program writes it, as on a terminal. avr-libc and
// picolibc's stdio share their design (a FILE is a put and a get function), but not how a program
// names its streams: avr-libc's are variables to set at start-up, picolibc's are constants that
// the program defines.
#include <stdio.h>

#include "console.h"

// How many bytes of standard input the console has handed the C library: a memory walk shows how
// far the program has read its input, and gdb reads it here (COURSE_WALK_INPUT_READ, in
// targets/shared/cmake/uart-console.cmake). volatile: the program itself never reads it.
extern "C" {
volatile unsigned course_input_read = 0;
}

namespace {

int put(char c, FILE*)
{
    consoleOut(c);
    return 0;
}

int putError(char c, FILE*)
{
    consoleError(c);
    return 0;
}

int get(FILE*)
{
    const int c = consoleIn();
    if (c >= 0) {
        ++course_input_read;
    }
    return c == -1 ? _FDEV_EOF : c == -2 ? _FDEV_ERR : c;
}

#ifdef __AVR__
FILE in;
FILE out;
FILE error;
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
FILE in = FDEV_SETUP_STREAM(nullptr, get, nullptr, _FDEV_SETUP_READ);
FILE out = FDEV_SETUP_STREAM(put, nullptr, nullptr, _FDEV_SETUP_WRITE);
FILE error = FDEV_SETUP_STREAM(putError, nullptr, nullptr, _FDEV_SETUP_WRITE);
#pragma GCC diagnostic pop
#endif

[[gnu::constructor]] void openStreams()
{
    consoleOpen();
#ifdef __AVR__
    fdev_setup_stream(&in, nullptr, get, _FDEV_SETUP_READ);
    fdev_setup_stream(&out, put, nullptr, _FDEV_SETUP_WRITE);
    fdev_setup_stream(&error, putError, nullptr, _FDEV_SETUP_WRITE);
    stdin = &in;
    stdout = &out;
    stderr = &error;
#endif
}

} // namespace

#ifndef __AVR__
FILE* const stdin = &in;
FILE* const stdout = &out;
FILE* const stderr = &error;
#endif

// The linker sends the start-up code's call of exit(), after main, here (-Wl,--wrap=exit): the
// console learns the end and the status, then the C library's exit() ends the program, which on
// a bare board means the core stops.
extern "C" void __real_exit(int status);

extern "C" void __wrap_exit(int status)
{
    consoleEnd(static_cast<uint8_t>(status));
    __real_exit(status);
}
