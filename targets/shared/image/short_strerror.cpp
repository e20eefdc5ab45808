// Added by the course's build to every program of a small board: strerror() for the few errors a
// board's console reports, and the error's number for any other. The boards' C libraries carry
// the text of every error they know (picolibc's take 2.5 KB, half the flash the course allows an
// image) or none at all (avr-libc declares strerror() but has none).
//
// The numbers are the ones the host gives these errors (Linux and picolibc agree on them; avr-libc
// has no names for them at all): the ATmega328P's console hands on the host's own number for an
// input it could not read, the Cortex-M3's sets EIO when the host does not take what it writes.
// Written without printf, which a program that prints only with puts would otherwise carry.
#include <cstring>

namespace {

struct Known {
    int number;
    const char* text;
};

const Known known[] = {
    {5, "Input/output error"},       {9, "Bad file descriptor"}, {21, "Is a directory"},
    {28, "No space left on device"}, {32, "Broken pipe"},
};

} // namespace

extern "C" char* strerror(int number)
{
    for (const Known& error : known) {
        if (error.number == number) {
            return const_cast<char*>(error.text);
        }
    }
    // "error <number>", the digits written from the right.
    static char text[] = "error -2147483648";
    char* at = text + sizeof text - 1;
    unsigned magnitude =
        number < 0 ? 0U - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) {
        *--at = '-';
    }
    const char prefix[] = "error ";
    at -= sizeof prefix - 1;
    memcpy(at, prefix, sizeof prefix - 1);
    return at;
}
