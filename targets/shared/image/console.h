// A board's console: what console_streams.cpp gives the C library's stdin, stdout and stderr to.
// One of three, chosen by the build:
//   framed_console.cpp       on a UART, for the course's runner, which must tell the streams
//                            apart and learn the exit status (the protocol is written down in
//                            framed_runner.py);
//   plain_console.cpp        on a UART, for a serial terminal program at a real board: the
//                            program's text and nothing else (COURSE_PLAIN_CONSOLE);
//   semihosting_console.cpp  the host's own three streams, through semihosting (the Cortex-M3).
//
// Standard output comes here a string at a time where the program writes one (fputs, puts), so
// that a byte costs a few instructions, not a call of the C library's put function each. A
// console may hold standard output back, as stdio's line-buffered mode does, and write it out at
// a line end, when it is full and when consoleFlush() is called: before each read, and at exit.
// Standard error is never held back.
//
// A console that holds its input and standard output in buffers of its own says so
// (COURSE_CONSOLE_BUFFERS, the semihosting console) and gives console_streams.cpp two more: the
// byte written into the buffer, consoleHold(), false when the buffer must go out now
// (consoleFlush()), and a byte put back in front of the input's next, consoleUnread().
//
// A write returns false when the host did not take the output (a full disk, a closed pipe),
// errno saying why; the bytes are lost then. Only the semihosting console can tell: on a UART the
// bytes always leave, and the runner reports what the host does not take.
#ifndef COURSE_CONSOLE_H
#define COURSE_CONSOLE_H

#include <stdint.h>

void consoleOpen();                 // at start-up, before main
bool consoleText(const char* text); // standard output: the text up to its '\0'
bool consoleOut(char c);            // standard output: one byte
bool consoleFlush();                // what standard output holds goes out now
bool consoleError(char c);          // standard error: one byte
int consoleIn();                    // standard input: its next byte, -1 at its end, -2 on an error
bool consoleHasInput();             // whether consoleIn() has a byte at hand, not waiting
void consoleEnd(uint8_t status);    // the program has ended with this status

#endif
