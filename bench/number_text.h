// An int's decimal text without printf, for the bench's floors: the digits written backwards from
// the end of a buffer, so that nothing counts them first, each the remainder of a division by 10
// (on the ATmega328P, which has no divide instruction, counted out by powers of ten instead).
#pragma once

#include <climits>

// Room for any int's text: its digits (fewer than 3 for every 10 bits), a sign and a '\0'.
const int numberTextSize = static_cast<int>(sizeof(int)) * CHAR_BIT * 3 / 10 + 3;

// number's text, closed by '\0', written to end just before `end`; returns where it starts.
inline char* numberText(int number, char* end)
{
    *--end = '\0';
    // The magnitude as unsigned, so that the most negative int is no exception.
    unsigned int magnitude = static_cast<unsigned int>(number);
    if (number < 0) {
        magnitude = 0U - magnitude;
    }
#ifdef __AVR__
    // The ATmega328P divides by a call of about 140 instructions, each / and % of a digit: the
    // digits are counted out instead, each the number of times its power of ten goes into what is
    // left, from the highest power down (an unsigned int has 16 bits here, up to 65535).
    const unsigned int powers[] = {10000, 1000, 100, 10};
    char digits[5];
    int count = 0;
    for (const unsigned int power : powers) {
        char digit = '0';
        while (magnitude >= power) {
            magnitude -= power;
            ++digit;
        }
        if (digit != '0' || count > 0) {
            digits[count++] = digit;
        }
    }
    digits[count++] = static_cast<char>('0' + magnitude);
    while (count > 0) {
        *--end = digits[--count];
    }
#else
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
#endif
    if (number < 0) {
        *--end = '-';
    }
    return end;
}
