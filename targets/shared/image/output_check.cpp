// Added by the course's build to every program; the lessons themselves stay as they are.
//
// A program's lines wait in the C library's buffer and are written out later, often only as the
// program exits. If that write fails (a full disk, a closed stream, a pipe whose reader has
// gone), the lines are lost, yet the program would still end with status 0, as if all went well.
// So at exit the buffer is flushed here, and a failed flush, or any write that failed before it,
// ends the program with one line on standard error and status 1.
//
// A pipe whose reader has gone (op-calc | head) is lost output like the others, on every target.
// Where the system has the signal SIGPIPE (Linux, macOS), its default would end the program at
// the first write into such a pipe, in silence, with no status of its own: so it is ignored
// here, the write fails with "Broken pipe", and the program stops and says so, as it does on the
// boards and on Windows, which have no such signal.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__unix__) || defined(__APPLE__)
#include <csignal>
#endif
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

// The build defines the program's name for the message.
#ifndef COURSE_PROGRAM_NAME
#define COURSE_PROGRAM_NAME "program"
#endif

namespace {

#if defined(__unix__) || defined(__APPLE__)
// Before main, so that the first write already fails rather than ends the program.
[[gnu::constructor]] void reportClosedPipes()
{
    signal(SIGPIPE, SIG_IGN);
}
#endif

#ifdef _WIN32
// On Windows the C runtime knows a pipe whose reader has gone only by one of the system's numbers
// for it (ERROR_BROKEN_PIPE); for the others, "the pipe is being closed" and "no process is on the
// other end of the pipe" (Wine's), it sets EINVAL, its number for any error it has no name for,
// and the student would read "Invalid argument". The system's own number is still the last error
// then: the failed write is the last call that set one (checkOutput's fflush() writes again
// whatever the buffer still holds). errno is set to what Linux says for it.
void nameBrokenPipe()
{
    const DWORD error = GetLastError();
    if (errno == EINVAL && (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ||
                            error == ERROR_PIPE_NOT_CONNECTED)) {
        errno = EPIPE;
    }
}
#endif

void checkOutput()
{
    if (fflush(stdout) == 0 && !ferror(stdout)) {
        return;
    }
    // Written with fputs: this unit is in every program, also those that never call printf,
    // and on a small board printf's engine would be most of the image.
#ifdef _WIN32
    nameBrokenPipe();
#endif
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
