// The ATmega328P's one UART (USART0), driven directly: the board's side of the course's console
// (targets/shared/image/uart.h). On an Arduino Uno its lines go to the USB serial chip beside it,
// so the PC sees the console on the board's USB port.
#include <avr/io.h>

#include "uart.h"

namespace {

// The Uno's crystal. The UART divides it down to the baud rate: at double speed (U2X0) one bit
// lasts 8 * (UBRR0 + 1) clock cycles, so 115200 baud is UBRR0 = 16 (117647 baud, 2.1% off,
// within what the receiver at the other end takes).
const uint32_t clockHz = 16000000;

} // namespace

void uartOpen()
{
    UCSR0A = 1 << U2X0;
    UBRR0 = static_cast<uint16_t>((clockHz + 4 * uartBaud) / (8 * uartBaud) - 1);
    // 8 data bits, no parity, one stop bit.
    UCSR0B = (1 << RXEN0) | (1 << TXEN0);
    UCSR0C = (1 << UCSZ01) | (1 << UCSZ00);
    // Empty the receiver, as firmware does after enabling it (on the emulator this read also
    // tells it at once that the board takes input, instead of a second later).
    (void)UDR0;
}

void uartSend(uint8_t c)
{
    while ((UCSR0A & (1 << UDRE0)) == 0) {
    }
    UDR0 = c;
}

uint8_t uartReceive()
{
    while ((UCSR0A & (1 << RXC0)) == 0) {
    }
    return UDR0;
}
