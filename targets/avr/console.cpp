// The board's console: standard input, output and error on the ATmega328P's one UART.
//
// Added by the course's build to every program on the board. The runner at the other end
// (run-on-uno, beside this file, where the protocol is written down) must tell the two output
// streams apart and learn when the program ends, so the bytes on the line are framed: ACK once the
// board takes input, stderr's bytes between SO and SI, any control byte of the protocol after DLE,
// and EOT with the exit status at the end. From the runner, DLE makes the next byte plain data,
// EOT is the end of the input and NAK, with the host's error number after it, an input that
// could not be read.
#include <avr/io.h>
#include <errno.h>
#include <stdio.h>

namespace {

const uint8_t DLE = 0x10;
const uint8_t SO = 0x0E;
const uint8_t SI = 0x0F;
const uint8_t EOT = 0x04;
const uint8_t NAK = 0x15;
const uint8_t ACK = 0x06;

bool onError = false; // whether the line is on stderr now

void send(uint8_t c)
{
    while ((UCSR0A & (1 << UDRE0)) == 0) {
    }
    UDR0 = c;
}

void sendData(uint8_t c)
{
    if (c == DLE || c == SO || c == SI || c == EOT || c == ACK) {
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
    sendData(static_cast<uint8_t>(c));
    return 0;
}

int putError(char c, FILE*)
{
    if (!onError) {
        send(SO);
        onError = true;
    }
    sendData(static_cast<uint8_t>(c));
    return 0;
}

uint8_t receive()
{
    while ((UCSR0A & (1 << RXC0)) == 0) {
    }
    return UDR0;
}

// How the input stands: once it has ended, or failed, it stays so, as a hosted C library's
// does; a program may read again after the end and must find the end again.
int inputState = 0; // 0 while it lasts, else what every read gives now

int get(FILE*)
{
    if (inputState != 0) {
        return inputState;
    }
    const uint8_t c = receive();
    if (c == DLE) {
        return receive(); // a data byte that looks like a control byte
    }
    if (c == EOT) {
        inputState = _FDEV_EOF;
        return inputState;
    }
    if (c == NAK) {
        errno = receive();
        inputState = _FDEV_ERR;
        return inputState;
    }
    // Every byte value reaches the program as it was sent: 0x80 to 0xFF are no end of input.
    return c;
}

FILE in;
FILE out;
FILE error;

[[gnu::constructor]] void openConsole()
{
    // 8 data bits, no parity, one stop bit; the emulator needs no baud rate.
    UCSR0B = (1 << RXEN0) | (1 << TXEN0);
    UCSR0C = (1 << UCSZ01) | (1 << UCSZ00);
    // Empty the receiver, as firmware does after enabling it (on the emulator this read also
    // tells it at once that the board takes input, instead of a second later), then say that
    // the board is ready: the runner sends nothing before, so no byte can be lost here.
    (void)UDR0;
    send(ACK);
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
    send(static_cast<uint8_t>(status));
    __real_exit(status);
}
