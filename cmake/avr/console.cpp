// The board's console: standard input, output and error on the ATmega328P's one UART.
//
// Added by the course's build to every program on the board. The runner at the other end
// (run-on-uno, beside this file, where the protocol is written down) must tell the two output
// streams apart and learn when the program ends, so the bytes on the line are framed: stderr's
// between SO and SI, any control byte of the protocol after DLE, and EOT with the exit status at
// the end. EOT from the runner is the end of the input.
#include <avr/io.h>
#include <stdio.h>

namespace {

const char DLE = 0x10;
const char SO = 0x0E;
const char SI = 0x0F;
const char EOT = 0x04;

bool onError = false; // whether the line is on stderr now

void send(char c)
{
    while ((UCSR0A & (1 << UDRE0)) == 0) {
    }
    UDR0 = static_cast<uint8_t>(c);
}

void sendData(char c)
{
    if (c == DLE || c == SO || c == SI || c == EOT) {
        send(DLE);
    }
    send(c);
}

int putOut(char c, FILE*)
{
    if (onError) {
        send(SI);
        onError = false;
    }
    sendData(c);
    return 0;
}

int putError(char c, FILE*)
{
    if (!onError) {
        send(SO);
        onError = true;
    }
    sendData(c);
    return 0;
}

int get(FILE*)
{
    while ((UCSR0A & (1 << RXC0)) == 0) {
    }
    const char c = static_cast<char>(UDR0);
    return c == EOT ? _FDEV_EOF : c;
}

FILE in;
FILE out;
FILE error;

[[gnu::constructor]] void openConsole()
{
    // 8 data bits, no parity, one stop bit; the emulator needs no baud rate.
    UCSR0B = (1 << RXEN0) | (1 << TXEN0);
    UCSR0C = (1 << UCSZ01) | (1 << UCSZ00);
    fdev_setup_stream(&in, nullptr, get, _FDEV_SETUP_READ);
    fdev_setup_stream(&out, putOut, nullptr, _FDEV_SETUP_WRITE);
    fdev_setup_stream(&error, putError, nullptr, _FDEV_SETUP_WRITE);
    stdin = &in;
    stdout = &out;
    stderr = &error;
}

} // namespace

// The linker sends the start-up code's call of exit(), after main, here (-Wl,--wrap=exit): the
// end and the status go out on the line, then the C library's exit() halts the core.
extern "C" void __real_exit(int status);

extern "C" void __wrap_exit(int status)
{
    send(EOT);
    send(static_cast<char>(status));
    __real_exit(status);
}
