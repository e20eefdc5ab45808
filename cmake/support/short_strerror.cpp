// Added by the course's build to every program of a small board: strerror() as the error's
// number. The boards' C libraries carry the text of every error they know (picolibc's take
// 2.5 KB, half the flash the course allows an image) or none at all (avr-libc declares
// strerror() but has none); on a board the number says as much.
#include <cstdio>
#include <cstring>

extern "C" char* strerror(int number)
{
    static char text[16];
    snprintf(text, sizeof text, "error %d", number);
    return text;
}
