// The board's console: standard input, output and error as three streams of the host.
//
// Added by the course's build to every program on the board. picolibc's own semihosting streams
// all go to one console (SYS_WRITEC, SYS_READC): the host would get the program's errors mixed
// into its output, and reading needs an extra character device. The semihosting standard also
// opens the host's own streams, as the file ":tt": for reading it is stdin, for writing stdout,
// for appending stderr. These three streams use them through picolibc's buffered stdio
// (stdio-bufio.h); a read of stdin writes out what stdout holds first, so a prompt shows.
//
// A write that the host does not take (a full disk, a closed or dead pipe) must fail the way it
// does on a PC: the stream's error flag set, whichever call wrote it out (picolibc's own flush
// before a read sets none), and errno saying why. Semihosting tells the board only that nothing
// was written, never the host's reason, so the reason is EIO.
#include <cerrno>
#include <cstdio>
extern "C" {
#include <semihost.h>
#include <stdio-bufio.h>
}

namespace {

char inBuffer[64];
char outBuffer[256];

// The host's stream by its semihosting handle, straight through the semihosting calls (no file
// descriptors of picolibc's in between). A call returns how many bytes it did not move.
ssize_t readFromHost(int handle, void* data, size_t count)
{
    return static_cast<ssize_t>(count - sys_semihost_read(handle, data, count));
}

ssize_t writeToHost(int handle, const void* data, size_t count)
{
    const size_t written = count - sys_semihost_write(handle, data, count);
    if (written == 0 && count != 0) {
        errno = EIO;
        return -1;
    }
    return static_cast<ssize_t>(written);
}

int flush(FILE* stream)
{
    const int status = __bufio_flush(stream);
    if (status < 0) {
        stream->flags |= __SERR;
    }
    return status;
}

// A buffered stream over one file descriptor, opened below; with no seeking, closing or
// resizing, which the programs never do (and which would bring in malloc).
#define COURSE_STREAM(buffer, size, flags)                                                         \
    {                                                                                              \
        FDEV_SETUP_EXT(__bufio_put, __bufio_get, flush, nullptr, nullptr, nullptr,                 \
                       (flags) | __SBUF),                                                          \
            -1, 0, 0, 0, buffer, size, 0, 0, readFromHost, writeToHost, nullptr, nullptr           \
    }

// picolibc's FDEV_SETUP_STREAM leaves the fields it does not name to start at zero, as they must.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
__file_bufio in = COURSE_STREAM(inBuffer, sizeof inBuffer, __SRD);
__file_bufio out = COURSE_STREAM(outBuffer, sizeof outBuffer, __SWR);
__file_bufio err = COURSE_STREAM(nullptr, 0, __SWR); // unbuffered, as stderr always is
#pragma GCC diagnostic pop

// The semihosting modes of ":tt": "r" (0) for stdin, "w" (4) for stdout, "a" (8) for stderr.
[[gnu::constructor]] void openConsole()
{
    in.fd = sys_semihost_open(":tt", 0);
    out.fd = sys_semihost_open(":tt", 4);
    err.fd = sys_semihost_open(":tt", 8);
}

// picolibc's exit() does not flush the streams: what stdout still holds goes out here.
[[gnu::destructor]] void closeConsole()
{
    fflush(&out.xfile.cfile.file);
}

} // namespace

FILE* const stdin = &in.xfile.cfile.file;
FILE* const stdout = &out.xfile.cfile.file;
FILE* const stderr = &err.xfile.cfile.file;
