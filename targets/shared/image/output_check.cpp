// Added by the course's build to every program; the lessons themselves stay as they are.
//
// A program's lines wait in the C library's buffer and are written out later, often only as the
// program exits. If that write fails (a full disk, a closed stream, a pipe whose reader has
// gone), the lines are lost, yet the program would still end with status 0, as if all went well.
// So at exit the buffer is flushed here, and a failed flush, or any write that failed before it,
// ends the program with one line on standard error and status 1.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The build defines the program's name for the message.
#ifndef COURSE_PROGRAM_NAME
#define COURSE_PROGRAM_NAME "program"
#endif

namespace {

void checkOutput()
{
    if (fflush(stdout) == 0 && !ferror(stdout)) {
        return;
    }
    // Written with fputs: this unit is in every program, also those that never call printf,
    // and on a small board printf's engine would be most of the image.
    const char* reason = strerror(errno);
    fputs(COURSE_PROGRAM_NAME ": could not write standard output: ", stderr);
    fputs(reason, stderr);
    fputc('\n', stderr);
    // Leave at once: stdout cannot take anything more, and the status must say it failed.
    _Exit(EXIT_FAILURE);
}

// A destructor of the program: it runs when main returns or exit() is called, before the C
// library closes its streams. (Not atexit(): on a small board its table of handlers would cost
// RAM and flash that the programs do not otherwise need.)
[[gnu::destructor]] void atExit()
{
    checkOutput();
}

} // namespace
