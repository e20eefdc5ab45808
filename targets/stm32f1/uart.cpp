// The STM32F1's USART1 (or USART2), driven directly: the board's side of the course's console
// (targets/shared/image/uart.h). USART1's pins are PA9 (TX, the board's output) and PA10 (RX, its
// input), where a USB serial adapter is the PC's end of the line; USART2's are PA2 and PA3, which
// a Nucleo board wires to its ST-Link, whose USB port is then the PC's end
// (COURSE_UART=2, target.cmake).
//
// The registers are those of the reference manual of the STM32F1 family (RCC, GPIO and USART
// chapters); no vendor library is needed for these few.
#include <stdint.h>

#include "uart.h"

#ifndef COURSE_UART
#define COURSE_UART 1
#endif

namespace {

volatile uint32_t& reg(uint32_t address)
{
    return *reinterpret_cast<volatile uint32_t*>(address);
}

// One USART and its pins: where its registers are, the bit that gives it its clock, and the
// configuration register of its two pins, four bits a pin: its TX pin becomes the USART's output
// (alternate function, push-pull, 50 MHz: 0xB), its RX pin stays an input without pull (0x4), as
// it is after reset.
struct Usart {
    uint32_t base;        // SR, DR, BRR and CR1 follow at 0x0, 0x4, 0x8 and 0xC
    uint32_t clockEnable; // RCC's enable register of the bus it is on
    uint32_t clockBit;
    uint32_t pinConfig; // GPIOA_CRH (pins 8 to 15) or GPIOA_CRL (pins 0 to 7)
    unsigned txPin;     // within that register: 0 to 7
};

#if COURSE_UART == 2
const Usart usart = {0x40004400, 0x4002101C, 1u << 17, 0x40010800, 2}; // APB1; PA2, PA3
#else
const Usart usart = {0x40013800, 0x40021018, 1u << 14, 0x40010804, 1}; // APB2; PA9, PA10
#endif
const uint32_t RCC_APB2ENR = 0x40021018;
const uint32_t IOPAEN = 1u << 2; // GPIO port A, on APB2

const uint32_t SR = usart.base + 0x0;
const uint32_t DR = usart.base + 0x4;
const uint32_t BRR = usart.base + 0x8;
const uint32_t CR1 = usart.base + 0xC;
const uint32_t TXE = 1u << 7;  // SR: the data register takes the next byte to send
const uint32_t RXNE = 1u << 5; // SR: a byte has come in
const uint32_t UE = 1u << 13;  // CR1: USART on
const uint32_t TE = 1u << 3;   // CR1: transmitter on
const uint32_t RE = 1u << 2;   // CR1: receiver on

// After reset the core and both buses run on the chip's own 8 MHz oscillator (HSI), and the
// course's programs change no clock. The USART divides its bus clock by BRR (16 times the
// baud rate's divider, in fixed point): 8 MHz / 115200 baud is 69 (115942 baud, 0.6% off).
const uint32_t clockHz = 8000000;

} // namespace

void uartOpen()
{
    reg(RCC_APB2ENR) |= IOPAEN;
    reg(usart.clockEnable) |= usart.clockBit;
    const unsigned shift = 4 * usart.txPin; // the TX pin's four bits, then the RX pin's
    reg(usart.pinConfig) = (reg(usart.pinConfig) & ~(0xFFu << shift)) | (0x4Bu << shift);
    reg(BRR) = (clockHz + uartBaud / 2) / uartBaud;
    // 8 data bits, no parity, one stop bit: CR1's and CR2's reset values.
    reg(CR1) = UE | TE | RE;
}

void uartSend(uint8_t c)
{
    while ((reg(SR) & TXE) == 0) {
    }
    reg(DR) = c;
}

uint8_t uartReceive()
{
    while ((reg(SR) & RXNE) == 0) {
    }
    return static_cast<uint8_t>(reg(DR));
}

// picolibc's exit() ends here once the console has said so: a bare board has nowhere to return
// to, so the core sleeps until a reset (or, on the emulator, until the runner stops it). A gdb
// session knows the end by this function's name (targets/shared/host/gdb-connect.py): there the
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
