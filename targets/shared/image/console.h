// The two halves of a board's console on its UART. console_streams.cpp gives the C library's
// stdin, stdout and stderr to one of two consoles, chosen by the build:
//   framed_console.cpp  for the course's runner, which must tell the streams apart and learn
//                       the exit status (the protocol is written down in framed_runner.py);
//   plain_console.cpp   for a serial terminal program at a real board: the program's text and
//                       nothing else (COURSE_PLAIN_CONSOLE).
#ifndef COURSE_CONSOLE_H
#define COURSE_CONSOLE_H

#include <stdint.h>

void consoleOpen();              // at start-up, before main
void consoleOut(char c);         // one byte of standard output
void consoleError(char c);       // one byte of standard error
int consoleIn();                 // the next byte of standard input: -1 at its end, -2 on an error
void consoleEnd(uint8_t status); // the program has ended with this status

#endif
