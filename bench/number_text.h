// An int's decimal text without printf, for the bench's floors: the digits written backwards from
// the end of a buffer, so that nothing counts them first.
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
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) {
        *--end = '-';
    }
    return end;
}
