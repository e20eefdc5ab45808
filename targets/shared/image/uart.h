// What a board with a serial console gives the course's console: its UART, driven directly.
// Each such board has its driver in its own target folder (the ATmega328P's
// targets/avr/uart.cpp, the STM32F1's targets/stm32f1/uart.cpp); the console on top of it
// (framed_console.cpp or plain_console.cpp, and console_streams.cpp) is the same for all.
#ifndef COURSE_UART_H
#define COURSE_UART_H

#include <stdint.h>

// The line runs at this rate, 8 data bits, no parity, one stop bit (8N1), as a serial terminal
// program expects by default once it is set to the rate.
const uint32_t uartBaud = 115200;

void uartOpen();          // the UART's transmitter and receiver on, at uartBaud
void uartSend(uint8_t c); // waits until the transmitter takes a byte, then gives it c
uint8_t uartReceive();    // waits until a byte has come in, then returns it

#endif
