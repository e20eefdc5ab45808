// The console for the course's runner (framed_runner.py, where the protocol is written down):
// standard output and error share the board's one line, so the bytes on it are framed. The
// board sends ACK once it takes input, standard error's bytes between SO and SI, any control byte
// of the protocol after DLE, and EOT with the exit status at the end. From the runner, DLE makes
// the next byte plain data, EOT is the end of the input and NAK, with the host's error number
// after it, an input that could not be read.
#include <errno.h>

#include "console.h"
#include "uart.h"

namespace {

const uint8_t DLE = 0x10;
const uint8_t SO = 0x0E;
const uint8_t SI = 0x0F;
const uint8_t EOT = 0x04;
const uint8_t NAK = 0x15;
const uint8_t ACK = 0x06;

bool onError = false; // whether the line is on stderr now

// A byte of a stream's data. The protocol's control bytes are all DLE or below, so one test
// lets most bytes straight through.
void sendData(uint8_t c)
{
    if (c <= DLE && (c == DLE || c == SO || c == SI || c == EOT || c == ACK)) {
        uartSend(DLE);
    }
    uartSend(c);
}

// The line carries standard output unless it has been switched to standard error.
void toOutput()
{
    if (onError) {
        uartSend(SI);
        onError = false;
    }
}

// How the input stands: once it has ended, or failed, it stays so, as a hosted C library's
// does; a program may read again after the end and must find the end again.
int8_t inputState = 0; // 0 while it lasts, else what every read gives now

} // namespace

void consoleOpen()
{
    uartOpen();
    // The runner sends nothing before this: a byte that reached the UART before it was on would
    // be lost.
    uartSend(ACK);
}

// Nothing is held back here: each byte goes on the line as it is written, which is where stdio's
// line-buffered mode would send it too by the next read (and a second pass over a buffer would
// cost more instructions a byte than all the rest).
[[gnu::flatten]] bool consoleText(const char* text)
{
    toOutput();
    for (;;) {
        const uint8_t c = static_cast<uint8_t>(*text++);
        if (c <= DLE) { // the end of the text, or perhaps a control byte
            if (c == 0) {
                return true;
            }
            sendData(c);
            continue;
        }
        uartSend(c);
    }
}

bool consoleOut(char c)
{
    toOutput();
    sendData(static_cast<uint8_t>(c));
    return true;
}

bool consoleFlush()
{
    return true;
}

bool consoleError(char c)
{
    if (!onError) {
        uartSend(SO);
        onError = true;
    }
    sendData(static_cast<uint8_t>(c));
    return true;
}

int consoleIn()
{
    if (inputState != 0) {
        return inputState;
    }
    const uint8_t c = uartReceive();
    // The protocol's control bytes are all NAK or below, so one test lets most bytes through.
    if (c > NAK) {
        return c;
    }
    if (c == DLE) {
        return uartReceive(); // a data byte that looks like a control byte
    }
    if (c == EOT) {
        inputState = -1;
        return inputState;
    }
    if (c == NAK) {
        errno = uartReceive();
        inputState = -2;
        return inputState;
    }
    // Every byte value reaches the program as it was sent: 0x80 to 0xFF are no end of input.
    return c;
}

// Nothing is held back for the line, so this console never needs to know (nothing to flush).
bool consoleHasInput()
{
    return false;
}

void consoleEnd(uint8_t status)
{
    uartSend(EOT);
    uartSend(status);
}
