// The C library's three standard streams on the board's console (console.h), for every board.
//
// Standard output carries nearly all that a program writes, and the C library's way to a stream
// is a call of the stream's put function for each byte: 20 to 45 instructions a byte on these
// boards, more than the lessons' own work. So the calls that write to standard output are the
// console's own: the build has the linker hand every call of fputs, puts, fputc, putc, putchar
// and fwrite to the __wrap_ functions below (-Wl,--wrap=<name>), which give standard output's text
// to the console whole, and hand any other stream to the C library's own function
// (__real_<name>, through fputc: what snprintf writes into its string goes that way on the
// ATmega328P). printf still writes a byte at a time, through the stream's put function, as it
// formats. The calls that read a byte (fgetc, getc, getchar) are the console's own too.
//
// avr-libc and picolibc's stdio share their design (a FILE is a put and a get function), but not
// how a program names its streams: avr-libc's are variables to set at start-up, picolibc's are
// constants that the program defines.
#include <stdarg.h>
#include <stdio.h>

#include "console.h"

// How many bytes of standard input the console has handed the C library: a memory walk shows how
// far the program has read its input, and gdb reads it here (COURSE_WALK_INPUT_READ, in
// targets/shared/cmake/board-console.cmake). volatile: the program itself never reads it.
// A console that holds its input in a buffer of its own (COURSE_CONSOLE_BUFFERS) keeps the
// count itself, once a buffer full, and its target's gdb adds what the program has taken of the
// buffer since: a count for each byte would cost more than the rest of the byte's way. On the
// ATmega328P the stream counts each byte read itself (avr-libc's `len`, for scanf's %n), and
// scanf sets that count back to 0 as it starts: here is what the stream had counted before
// (__wrap_vfscanf, below), and gdb adds the stream's own count (targets/avr/target.cmake). One
// count a byte, not two.
extern "C" {
volatile unsigned course_input_read = 0;
}

namespace {

// A write that the host did not take marks the stream as failed, as a hosted C library does:
// ferror() says so from then on, whichever call wrote the bytes out.
bool written(bool taken, FILE* stream)
{
    if (!taken) {
        stream->flags |= __SERR;
    }
    return taken;
}

// Standard output's put function, which printf calls for each byte it formats. On a console that
// holds standard output in a buffer (COURSE_CONSOLE_BUFFERS, the semihosting console), a byte that
// only goes into the buffer is a handful of instructions: the write of the buffer, at a line end
// or when it is full, is a call of its own (sendOutput(), noinline), so that the quick way saves
// no registers for it. The put function is only ever standard output's (`out`, below), so the
// call needs nothing of it.
#ifdef COURSE_CONSOLE_BUFFERS
[[gnu::noinline]] int sendOutput()
{
    return written(consoleFlush(), stdout) ? 0 : EOF;
}

[[gnu::flatten]] int putOutput(char c, FILE*)
{
    if (consoleHold(c)) {
        return 0;
    }
    return sendOutput();
}
#else
[[gnu::flatten]] int putOutput(char c, FILE* stream)
{
    return written(consoleOut(c), stream) ? 0 : EOF;
}
#endif

int putError(char c, FILE* stream)
{
    return written(consoleError(c), stream) ? 0 : EOF;
}

// A byte of standard input handed to the C library, counted for the memory walks (above).
void countInput()
{
#if !defined(COURSE_CONSOLE_BUFFERS) && !defined(__AVR__)
    ++course_input_read;
#endif
}

// What standard output holds goes out before the program waits for input, so that a prompt
// shows (not before each byte: a byte at hand already is no wait).
int getInput(FILE*)
{
    if (!consoleHasInput()) {
        written(consoleFlush(), stdout);
    }
    const int c = consoleIn();
    if (c >= 0) {
        countInput();
    }
    return c == -1 ? _FDEV_EOF : c == -2 ? _FDEV_ERR : c;
}

#ifndef __AVR__
// The byte that ungetc() put back into the stream, taken out as the C library's own fgetc() takes
// it, or -1 if there is none: picolibc keeps it with a bit set above its 8 bits, so that a
// put-back 0 is no "none". (Taken here, not by the library's fgetc(), so that a program that reads
// only with getchar() carries no fgetc().)
int takeUngotten(FILE* stream)
{
    if (stream->unget == 0) {
        return -1;
    }
    const int c = static_cast<unsigned char>(stream->unget);
    stream->unget = 0;
    return c;
}
#endif

#ifdef __AVR__
// avr-libc's fflush() does nothing: its streams hold nothing back, and neither do the UART
// consoles.
FILE in;
FILE out;
FILE error;
#else
int flushOutput(FILE* stream)
{
    return written(consoleFlush(), stream) ? 0 : EOF;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
FILE in = FDEV_SETUP_STREAM(nullptr, getInput, nullptr, _FDEV_SETUP_READ);
FILE out = FDEV_SETUP_STREAM(putOutput, nullptr, flushOutput, _FDEV_SETUP_WRITE);
FILE error = FDEV_SETUP_STREAM(putError, nullptr, nullptr, _FDEV_SETUP_WRITE);
#pragma GCC diagnostic pop
#endif

[[gnu::constructor]] void openStreams()
{
    consoleOpen();
#ifdef __AVR__
    fdev_setup_stream(&in, nullptr, getInput, _FDEV_SETUP_READ);
    fdev_setup_stream(&out, putOutput, nullptr, _FDEV_SETUP_WRITE);
    fdev_setup_stream(&error, putError, nullptr, _FDEV_SETUP_WRITE);
    stdin = &in;
    stdout = &out;
    stderr = &error;
    // The stream counts the bytes read from here on (fdev_setup_stream() starts it at 0), and
    // the count of the input read is what it had counted before: none. (Set here, so that the
    // linker keeps it in every image for gdb, though the program itself may never change it.)
    course_input_read = 0;
#endif
}

} // namespace

#ifndef __AVR__
FILE* const stdin = &in;
FILE* const stdout = &out;
FILE* const stderr = &error;
#endif

extern "C" {

int __real_fputc(int c, FILE* stream);

// The wraps below know the console's own streams by their address (`out`, `in`), a constant: on
// the ATmega328P stdout and stdin are variables, which each byte would load again, and a program
// that points one at a stream of its own has that stream's functions called for it, as the C
// library would.

// putc() and putchar() come here too: one copy of the byte's way in the image, not three
// (noinline), for the cost of a jump. On the ATmega328P printf writes each byte through here, and
// answers with the stream's count of the bytes written (`len`, which it sets to 0 as it starts):
// the byte is counted, as the C library's own fputc() counts it.
[[gnu::flatten, gnu::noinline]] int __wrap_fputc(int c, FILE* stream)
{
    if (stream != &out) {
        return __real_fputc(c, stream);
    }
    if (!written(consoleOut(static_cast<char>(c)), stream)) {
        return EOF;
    }
#ifdef __AVR__
    ++out.len;
#endif
    return static_cast<unsigned char>(c);
}

int __wrap_putc(int c, FILE* stream)
{
    return __wrap_fputc(c, stream);
}

int __wrap_putchar(int c)
{
    return __wrap_fputc(c, stdout);
}

// fputs() to any other stream, a byte at a time: a function of its own (noinline), so that
// fputs() to standard output saves no registers for its loop.
[[gnu::noinline]] int putsElsewhere(const char* text, FILE* stream)
{
    for (; *text != '\0'; ++text) {
        if (__wrap_fputc(static_cast<unsigned char>(*text), stream) == EOF) {
            return EOF;
        }
    }
    return 0;
}

int __wrap_fputs(const char* text, FILE* stream)
{
    if (stream == &out) {
        return written(consoleText(text), &out) ? 0 : EOF;
    }
    return putsElsewhere(text, stream);
}

int __wrap_puts(const char* text)
{
    return written(consoleText(text) && consoleOut('\n'), stdout) ? 0 : EOF;
}

// What a compiler may make of an fputs of a known string when it optimises for speed.
size_t __real_fwrite(const void* data, size_t size, size_t count, FILE* stream);

size_t __wrap_fwrite(const void* data, size_t size, size_t count, FILE* stream)
{
    if (stream != &out || size == 0) {
        return __real_fwrite(data, size, count, stream);
    }
    const char* byte = static_cast<const char*>(data);
    for (size_t done = 0; done < count; ++done) {
        for (size_t left = size; left > 0; --left) {
            if (!written(consoleOut(*byte++), stream)) {
                return done;
            }
        }
    }
    return count;
}

int __real_fgetc(FILE* stream);

// Standard input the same way: a byte read costs what getInput() costs, without the C library's
// fgetc() around it, which scanf() reads through too. The stream's state is the library's, as
// its own fgetc() keeps it: the end and an error in its flags, on the ATmega328P the count of
// bytes read (scanf's %n).
[[gnu::always_inline]] inline int takeInput(FILE* stream)
{
    written(consoleFlush(), stdout);
    const int c = consoleIn();
    if (c >= 0) {
        countInput();
#ifdef __AVR__
        ++stream->len;
#endif
        return c;
    }
    if (c == -1) {
        stream->flags |= __SEOF;
    } else {
        stream->flags |= __SERR;
    }
    return EOF;
}

#ifndef __AVR__
// Standard input's next byte: one that ungetc() put back first, then the console's.
[[gnu::always_inline]] inline int readInput(FILE* stream)
{
    const int ungotten = takeUngotten(stream);
    return ungotten >= 0 ? ungotten : takeInput(stream);
}

// On a console that holds its input in a buffer (COURSE_CONSOLE_BUFFERS: the semihosting
// console, which takes what the host has at once), a byte already there, with none put back, is
// the quick way: a few loads and a store, without a flush (the program waits for nothing). The
// rest is a function of its own (noinline), so that the quick way saves no registers for it.
// A console on a UART holds no byte (each comes when it comes): the rest is all there is there.
#ifdef COURSE_CONSOLE_BUFFERS
[[gnu::noinline]] int readInputSlowly(FILE* stream)
{
    return readInput(stream);
}

// (A byte put back with ungetc() is in the console's buffer too, __wrap_ungetc() below: the stream
// holds none.)
[[gnu::always_inline]] inline int readInputQuickly(FILE* stream)
{
    if (consoleHasInput()) {
        countInput();
        return consoleIn();
    }
    return readInputSlowly(stream);
}
#else
[[gnu::always_inline]] inline int readInputQuickly(FILE* stream)
{
    return readInput(stream);
}
#endif
#endif

// Any other stream (the string that sscanf() reads, say) is the library's. avr-libc's getchar() is
// fgetc(stdin), so this is the lessons' way in there; a byte that ungetc() put back is the
// library's own fgetc()'s to hand out (avr-libc keeps it beside a flag, and counts it again).
[[gnu::flatten]] int __wrap_fgetc(FILE* stream)
{
#ifdef __AVR__
    if (stream != &in || (stream->flags & __SUNGET) != 0) {
        return __real_fgetc(stream);
    }
    return takeInput(stream);
#else
    if (stream != &in) {
        return __real_fgetc(stream);
    }
    return readInputQuickly(stream);
#endif
}

int __wrap_getc(FILE* stream)
{
    return __wrap_fgetc(stream);
}

int __real_ungetc(int c, FILE* stream);

// On a console that holds its input in a buffer, a byte put back into standard input goes back
// into that buffer, in front of the next byte, where the quick way of reading finds it without a
// look into the stream (scanf() puts bytes back this way too). As the C library's own ungetc():
// EOF is not put back, and the end of the input is forgotten until the next read finds it again.
// On the ATmega328P the byte stays the library's, which counts it again when it is read again:
// the count of the input read takes it back.
int __wrap_ungetc(int c, FILE* stream)
{
#ifdef COURSE_CONSOLE_BUFFERS
    if (stream == &in) {
        if (c == EOF || !consoleUnread(static_cast<char>(c))) {
            return EOF;
        }
        stream->flags &= static_cast<uint8_t>(~__SEOF);
        return static_cast<unsigned char>(c);
    }
#endif
    const int put = __real_ungetc(c, stream);
#ifdef __AVR__
    if (stream == &in && put != EOF) {
        --course_input_read;
    }
#endif
    return put;
}

#ifdef __AVR__
int __real_vfscanf(FILE* stream, const char* format, va_list arguments);

// scanf() and its kin start by setting the stream's count of bytes read back to 0 (for %n):
// what it had counted goes into the count of the input read first.
int __wrap_vfscanf(FILE* stream, const char* format, va_list arguments)
{
    if (stream == &in) {
        course_input_read += static_cast<unsigned>(stream->len);
    }
    return __real_vfscanf(stream, format, arguments);
}
#endif

// getchar(), which the lessons call, byte after byte (on the Cortex-M3 and the STM32F1): the
// stream is known to be standard input, this console's own `in`.
[[gnu::flatten]] int __wrap_getchar()
{
#ifdef __AVR__
    return __wrap_fgetc(stdin);
#else
    return readInputQuickly(&in);
#endif
}

// The linker sends the start-up code's call of exit(), after main, here too (-Wl,--wrap=exit):
// what standard output holds goes out, the console learns the end and the status, then the C
// library's exit() ends the program (its destructors first, the course's output check among
// them), which on a bare board means the core stops.
void __real_exit(int status);

void __wrap_exit(int status)
{
    written(consoleFlush(), stdout);
    consoleEnd(static_cast<uint8_t>(status));
    __real_exit(status);
}

} // extern "C"
