// The console of a board that reaches the host through the debugger's semihosting calls (the
// Cortex-M3): standard input, output and error are the host's own three streams.
//
// picolibc's own semihosting streams all go to one console (SYS_WRITEC, SYS_READC): the host
// would get the program's errors mixed into its output, and reading needs an extra character
// device. The semihosting standard also opens the host's own streams, as the file ":tt": for
// reading it is stdin, for writing stdout, for appending stderr. This console uses those.
//
// Each semihosting call stops the core and hands the host a request, so standard output is held
// in a buffer of the console's own, as stdio's line-buffered mode holds it: it goes out at a line
// end, when the buffer is full, before each read (console_streams.cpp asks for that) and at
// exit. Input comes in as much as the host has at once, up to a buffer full.
//
// A write that the host does not take (a full disk, a closed or dead pipe) must fail the way it
// does on a PC: console_streams.cpp sets the stream's error flag, whichever call wrote the bytes
// out, and errno says why. Semihosting tells the board only that nothing was written, never the
// host's reason, so the reason is EIO.
#include <errno.h>
#include <stddef.h>
extern "C" {
#include <semihost.h>
}

#include "console.h"

// Both ways go through buffers (below), and console_streams.cpp takes the quick way through
// them: a byte already in the input buffer is read without a call (and one put back with ungetc()
// goes back into it, consoleUnread()), a byte written goes into the output buffer through
// consoleHold(), and the count of the input read (course_input_read, which it defines) is left to
// this console.
#define COURSE_CONSOLE_BUFFERS
extern "C" volatile unsigned course_input_read;

namespace {

int inHandle = -1;
int outHandle = -1;
int errorHandle = -1;

// The host's bytes go in after a byte of room, where a byte put back (ungetc()) goes when the
// program has read none of the buffer yet.
const size_t inSize = 64;
char inBuffer[1 + inSize];
char* const inStart = inBuffer + 1;
// What the host has handed over and the program not yet read: the bytes from `next` up to `end`.
// One record, so that the reading of a byte finds both with one address.
struct {
    char* next;
    char* end;
} input = {inStart, inStart};
bool inEnded = false; // once the input has ended it stays so, as a hosted C library's does

char outBuffer[256];
// Where the used part of the buffer ends, and where the buffer is full, so that its standard
// output goes out: one record, so that the writing of a byte finds both with one address. The
// memory walks set `full` to outBuffer + 1 from the debugger, so that each byte is out as soon as
// it is written (COURSE_WALK_UNBUFFER, target.cmake). volatile: nothing in the program changes
// it, so the compiler would otherwise build its value into the code.
struct {
    char* end; // the first byte not yet used
    char* volatile full;
} output = {outBuffer, outBuffer + sizeof outBuffer};

// What is done seldom, a call to the host, is kept out of the functions that handle each byte
// (noinline), so that those stay a few instructions long.
[[gnu::noinline]] bool sendToHost(int handle, const char* bytes, size_t count)
{
    while (count > 0) {
        // The call returns how many bytes it did not write.
        const size_t left = static_cast<size_t>(sys_semihost_write(handle, bytes, count));
        if (left >= count) {
            errno = EIO;
            return false;
        }
        bytes += count - left;
        count = left;
    }
    return true;
}

// What the buffer holds up to `until` goes out; the rest moves to its front, a byte at a time
// (the rest is short, a prompt after a line end: the C library's memmove() would take more flash
// than this loop, and more time to choose its way of copying than to copy).
[[gnu::noinline]] bool flushUntil(char* until)
{
    const bool sent = sendToHost(outHandle, outBuffer, static_cast<size_t>(until - outBuffer));
    // The end in a local variable, as in consoleText(): a store through a char pointer could
    // change output.end itself, so it would be read again for every byte.
    const char* const end = output.end;
    char* to = outBuffer;
    for (const char* from = until; from != end; ++from) {
        *to++ = *from;
    }
    output.end = to;
    return sent;
}

// The next bytes from the host, as many as it has at once: the first of them, or -1 at the end.
[[gnu::noinline]] int readFromHost()
{
    if (inEnded) {
        return -1;
    }
    // All that the buffer held has been handed out: the count of the input read takes it in.
    course_input_read += static_cast<unsigned>(input.end - inStart);
    input.next = inStart;
    input.end = inStart;
    // The call returns how many bytes it did not read.
    const size_t left = static_cast<size_t>(sys_semihost_read(inHandle, inStart, inSize));
    if (left >= inSize) {
        inEnded = true;
        return -1;
    }
    input.end = inStart + (inSize - left);
    return static_cast<unsigned char>(*input.next++);
}

} // namespace

// The semihosting modes of ":tt": "r" (0) for stdin, "w" (4) for stdout, "a" (8) for stderr.
void consoleOpen()
{
    inHandle = sys_semihost_open(":tt", 0);
    outHandle = sys_semihost_open(":tt", 4);
    errorHandle = sys_semihost_open(":tt", 8);
}

bool consoleFlush()
{
    return output.end == outBuffer || flushUntil(output.end);
}

// The byte into the buffer: false when the buffer must go out now, at a line end or when it is
// full (consoleFlush() sends it), as stdio's line-buffered mode does.
bool consoleHold(char c)
{
    // The end read once: to the compiler, the byte's store could change it.
    char* const end = output.end + 1;
    end[-1] = c;
    output.end = end;
    return c != '\n' && end != output.full;
}

bool consoleOut(char c)
{
    return consoleHold(c) || consoleFlush();
}

// The text goes into the buffer, and what the buffer then holds up to the text's last line end
// goes out in one write, as stdio's line-buffered mode writes it (all that it holds whenever it
// is full).
bool consoleText(const char* text)
{
    // The end of the buffer's used part in a local variable, which the compiler keeps in a
    // register: a store through a char pointer could change any variable in memory, so output.end
    // itself would be read again for every byte.
    char* end = output.end;
    char* lineEnd = nullptr; // just after the last line end copied
    char* const full = output.full;
    for (;;) {
        const char c = *text++;
        if (static_cast<unsigned char>(c) <= '\n') { // one test lets most bytes through
            if (c == '\0') {
                break;
            }
            if (c == '\n') {
                lineEnd = end + 1;
            }
        }
        *end = c;
        if (++end == full) {
            output.end = end;
            if (!flushUntil(end)) {
                return false;
            }
            end = outBuffer;
            lineEnd = nullptr;
        }
    }
    output.end = end;
    return lineEnd == nullptr || flushUntil(lineEnd);
}

bool consoleError(char c)
{
    return sendToHost(errorHandle, &c, 1);
}

// Semihosting cannot report an input that could not be read: it is the end of the input.
int consoleIn()
{
    if (input.next != input.end) {
        return static_cast<unsigned char>(*input.next++);
    }
    return readFromHost();
}

bool consoleHasInput()
{
    return input.next != input.end;
}

// A byte put back goes in front of the next one, in the place of the byte read before it (or in
// the room before the buffer's first), so that the next read finds it as it finds any other:
// false when there is no place left, after a byte put back before any was read.
bool consoleUnread(char c)
{
    if (input.next == inBuffer) {
        return false;
    }
    *--input.next = c;
    return true;
}

void consoleEnd(uint8_t)
{
}

// The program's end, its status for the host, which the emulator hands on as its own. picolibc's
// own _exit() first asks the host whether it takes a status at all, through a file of the host's
// features: every host of the course does (QEMU), and the asking takes more flash than all the
// rest of the console's end. Defined here, this is the image's _exit(), which exit() calls after
// the program's destructors, and _Exit() at once.
extern "C" [[noreturn]] void _exit(int status)
{
    sys_semihost_exit_extended(static_cast<uintptr_t>(status));
}
