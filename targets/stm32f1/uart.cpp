// The STM32F1's USART1, driven directly: the board's side of the course's console
// (targets/shared/uart.h). Its pins are PA9 (TX, the board's output) and PA10 (RX, its input);
// a USB serial adapter at them is the PC's end of the line.
//
// The registers are those of the reference manual of the STM32F1 family (RCC, GPIO and USART
// chapters); no vendor library is needed for these few.
#include <stdint.h>

#include "uart.h"

namespace {

volatile uint32_t& reg(uint32_t address)
{
    return *reinterpret_cast<volatile uint32_t*>(address);
}

// Reset and clock control: each peripheral gets its clock only once it is switched on here.
const uint32_t RCC_APB2ENR = 0x40021018;
const uint32_t IOPAEN = 1u << 2;    // GPIO port A
const uint32_t USART1EN = 1u << 14; // USART1
// Port A's pins 8 to 15, four bits each: PA9 becomes the USART's output (alternate function,
// push-pull, 50 MHz: 0xB); PA10 stays an input without pull (0x4), as it is after reset.
const uint32_t GPIOA_CRH = 0x40010804;
// USART1: status, data, baud rate and control registers.
const uint32_t USART1_SR = 0x40013800;
const uint32_t USART1_DR = 0x40013804;
const uint32_t USART1_BRR = 0x40013808;
const uint32_t USART1_CR1 = 0x4001380C;
const uint32_t TXE = 1u << 7;  // SR: the data register takes the next byte to send
const uint32_t RXNE = 1u << 5; // SR: a byte has come in
const uint32_t UE = 1u << 13;  // CR1: USART on
const uint32_t TE = 1u << 3;   // CR1: transmitter on
const uint32_t RE = 1u << 2;   // CR1: receiver on

// After reset the core and its buses run on the chip's own 8 MHz oscillator (HSI), and the
// course's programs change no clock. The USART divides its bus clock by BRR (16 times the
// baud rate's divider, in fixed point): 8 MHz / 115200 baud is 69 (115942 baud, 0.6% off).
const uint32_t clockHz = 8000000;

} // namespace

void uartOpen()
{
    reg(RCC_APB2ENR) |= IOPAEN | USART1EN;
    reg(GPIOA_CRH) = (reg(GPIOA_CRH) & ~0xFF0u) | 0x4B0u;
    reg(USART1_BRR) = (clockHz + uartBaud / 2) / uartBaud;
    // 8 data bits, no parity, one stop bit: CR1's and CR2's reset values.
    reg(USART1_CR1) = UE | TE | RE;
}

void uartSend(uint8_t c)
{
    while ((reg(USART1_SR) & TXE) == 0) {
    }
    reg(USART1_DR) = c;
}

uint8_t uartReceive()
{
    while ((reg(USART1_SR) & RXNE) == 0) {
    }
    return static_cast<uint8_t>(reg(USART1_DR));
}

// picolibc's exit() ends here once the console has said so: a bare board has nowhere to return
// to, so the core sleeps until a reset (or, on the emulator, until the runner stops it). A gdb
// session knows the end by this function's name (targets/shared/gdb-connect.py): there the
// program has ended, with the status it is given.
extern "C" [[noreturn, gnu::noinline]] void course_board_halted(int)
{
    for (;;) {
        __asm__ volatile("wfi");
    }
}

extern "C" [[noreturn]] void _exit(int status)
{
    course_board_halted(status);
}
