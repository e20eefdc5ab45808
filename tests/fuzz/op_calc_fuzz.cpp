// Feeds arbitrary bytes to op-calc as its standard input. The lesson's unit is compiled in with
// its main renamed lessonMain; the program returns at the end of its input, so every run ends.
// AddressSanitizer reports a read past the operation tables, UndefinedBehaviorSanitizer any
// overflow, and libFuzzer a run that hangs or grows its memory.
#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* const sink = fopen("/dev/null", "w");
    // fmemopen needs a buffer of at least one byte; an empty input is an empty buffer's worth.
    static char empty[1];
    void* buffer = size != 0 ? const_cast<uint8_t*>(data) : static_cast<void*>(empty);
    FILE* input = fmemopen(buffer, size != 0 ? size : 1, "r");
    if (input == nullptr || sink == nullptr) {
        return 0;
    }
    if (size == 0) {
        fgetc(input); // consume the placeholder byte: the program sees no input at all
    }

    FILE* const savedIn = stdin;
    FILE* const savedOut = stdout;
    FILE* const savedErr = stderr;
    stdin = input;
    stdout = sink;
    stderr = sink;
    lessonMain();
    stdin = savedIn;
    stdout = savedOut;
    stderr = savedErr;

    fclose(input);
    return 0;
}
