// The console for a real board at a serial terminal program (screen, minicom, picocom, an IDE's
// serial monitor): the program's text on the line and nothing else, both streams alike. It does
// what a PC's terminal does for a program, so that the lesson reads as it does on the PC:
//   - a newline goes out as CR LF, so that each line starts at the left (a terminal moves down
//     on LF alone, but not back);
//   - what is typed is shown (a serial terminal does not show it itself) and handed to the
//     program a line at a time, once Enter is pressed (a terminal sends CR for it; LF ends a line
//     too), Backspace taking back the last character of the line;
//   - Ctrl-D on a line of its own is the end of the input, as at a PC's terminal.
// When main returns the board just stops: nothing more comes on the line, and the board's reset
// button runs the program again.
#include "console.h"
#include "uart.h"

namespace {

const uint8_t EOT = 0x04; // Ctrl-D
const uint8_t BS = 0x08;  // Backspace, or Ctrl-H
const uint8_t DEL = 0x7F; // Backspace, as most terminals send it
const uint8_t BEL = 0x07; // the terminal beeps: the line is full
const uint8_t CR = '\r';
const uint8_t LF = '\n';

void put(char c)
{
    if (c == '\n') {
        uartSend(CR);
    }
    uartSend(static_cast<uint8_t>(c));
}

// The line being typed, then handed out to the program byte by byte.
char line[64];
unsigned length = 0; // bytes in it
unsigned handed = 0; // of which the program has read so many
bool ended = false;  // the input has ended, for good
uint8_t last = 0;    // the byte typed before: an LF right after a CR is the same Enter

// Reads a line from the terminal, showing what is typed: false at the end of the input.
bool readLine()
{
    length = 0;
    handed = 0;
    for (;;) {
        const uint8_t c = uartReceive();
        const uint8_t before = last;
        last = c;
        if (c == LF && before == CR) {
            continue;
        }
        if (c == CR || c == LF) {
            put('\n');
            line[length++] = '\n';
            return true;
        }
        if (c == EOT) {
            if (length == 0) {
                return false;
            }
            return true; // what was typed so far, without a newline, as a PC's terminal does
        }
        if (c == BS || c == DEL) {
            if (length > 0) {
                --length;
                uartSend(BS);
                uartSend(' ');
                uartSend(BS);
            }
            continue;
        }
        if (length + 1 >= sizeof line) {
            uartSend(BEL); // room is kept for the Enter at the end
            continue;
        }
        line[length++] = static_cast<char>(c);
        uartSend(c);
    }
}

} // namespace

void consoleOpen()
{
    uartOpen();
}

// Nothing is held back here: each byte goes on the line as it is written (a second pass over a
// buffer would cost more instructions a byte than all the rest).
[[gnu::flatten]] bool consoleText(const char* text)
{
    for (;;) {
        const char c = *text++;
        if (c == '\0') {
            return true;
        }
        put(c);
    }
}

bool consoleOut(char c)
{
    put(c);
    return true;
}

bool consoleFlush()
{
    return true;
}

bool consoleError(char c)
{
    put(c);
    return true;
}

int consoleIn()
{
    if (handed == length) {
        if (ended || !readLine()) {
            ended = true;
            return -1;
        }
    }
    return static_cast<uint8_t>(line[handed++]);
}

// Nothing is held back for the line, so this console never needs to know (nothing to flush).
bool consoleHasInput()
{
    return false;
}

void consoleEnd(uint8_t)
{
}
