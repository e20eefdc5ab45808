// Prints the facts of the target that no lesson prints, one "<name>: <value>" a line, for the
// table of targets in docs/targets.md (collect.cmake reads them): the sizes of int, long and the
// student table's record, the alignment of int (which the tests' harness takes too), the first
// readings the sensors draw, how uart-bytes' word lies in memory (the target's byte order), and
// the C library.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#if defined(__AVR__)
#include <avr/version.h> // avr-libc's version
#endif

// student-table's lesson, for its Student, in a namespace of its own: its main is then a function
// like any other, and this program has a main of its own. (Its headers are in already.)
namespace lesson {
#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson's type, with its code
} // namespace lesson

int main()
{
    printf("int: %u\n", static_cast<unsigned>(sizeof(int)));
    printf("long: %u\n", static_cast<unsigned>(sizeof(long)));
    printf("Student: %u\n", static_cast<unsigned>(sizeof(lesson::Student)));
    printf("int alignment: %u\n", static_cast<unsigned>(alignof(int)));
    // The generator is never seeded, as in sensor-alarms: these are its first four readings.
    printf("readings:");
    for (int i = 0; i < 4; i++) {
        printf(" %d", rand() % 100);
    }
    printf("\n");
    // uart-bytes' word, byte by byte from its lowest address: its first byte tells the byte order.
    const uint32_t word = 0xAABBCCDD;
    const unsigned char* byte = reinterpret_cast<const unsigned char*>(&word);
    printf("word in memory:");
    for (size_t i = 0; i < sizeof word; i++) {
        printf(" %02X", static_cast<unsigned>(byte[i]));
    }
    printf("\n");
#if defined(__GLIBC__)
    printf("library: glibc %d.%d\n", __GLIBC__, __GLIBC_MINOR__);
#elif defined(__PICOLIBC_VERSION__)
    printf("library: picolibc %s\n", __PICOLIBC_VERSION__);
#elif defined(__AVR_LIBC_VERSION_STRING__)
    printf("library: avr-libc %s\n", __AVR_LIBC_VERSION_STRING__);
#elif defined(__MINGW64_VERSION_STR)
    printf("library: msvcrt (MinGW-w64 %s)\n", __MINGW64_VERSION_STR);
#else
    printf("library: unknown\n");
#endif
    return 0;
}
