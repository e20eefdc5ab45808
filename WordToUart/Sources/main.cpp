// Sending a 32-bit word over a byte-wide serial line, most significant byte first. The shifts
// pick the bytes, so the order does not depend on how the machine stores the word.
#include <cstdint>
#include <cstdio>

// Stands for the function that hands one byte to the UART; here it prints the byte instead.
void putUart(uint8_t byte)
{
    printf("[%2X]", byte);
}

int main()
{
    uint32_t word = 0xAABBCCDD;

    putUart(static_cast<uint8_t>(word >> 24));
    putUart(static_cast<uint8_t>(word >> 16));
    putUart(static_cast<uint8_t>(word >> 8));
    putUart(static_cast<uint8_t>(word));

    return 0;
}
