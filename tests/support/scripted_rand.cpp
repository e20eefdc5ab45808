// A rand() for tests: defined in the test program, it is found before the C library's, so the
// Sensor library draws the readings that a test lays out. This unit includes nothing that
// declares the library's rand().
#include "scripted_rand.h"

namespace {
int script[64];
size_t scriptCount = 0;
size_t scriptNext = 0;
} // namespace

void scriptRand(const int* numbers, size_t count)
{
    scriptCount = 0;
    scriptNext = 0;
    while (scriptCount < count && scriptCount < sizeof script / sizeof script[0]) {
        script[scriptCount] = numbers[scriptCount];
        scriptCount++;
    }
}

size_t scriptedLeft()
{
    return scriptCount - scriptNext;
}

extern "C" int rand(void)
{
    // Past the script's end it keeps answering 0 (no reading is in any window); scriptedLeft()
    // shows a test that the program drew more than it laid out.
    return scriptNext < scriptCount ? script[scriptNext++] : 0;
}
