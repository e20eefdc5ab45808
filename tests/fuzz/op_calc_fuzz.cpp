// Feeds arbitrary bytes to op-calc as its standard input. The lesson's unit is compiled in with
// its main renamed lessonMain; the program returns at the end of its input, so every run ends.
// AddressSanitizer reports a read past the operation tables, UndefinedBehaviorSanitizer any
// overflow, and libFuzzer a run that hangs or grows its memory. A wrong answer is no crash, so
// every run is also held against a second reading of the input rules (support/op_calc_model.cpp):
// any difference in what op-calc prints, on either stream, stops the fuzzer with the input.
#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "op_calc_model.h"

namespace {

// A stream that gathers what is written to it in memory.
struct Gathered {
    char* text;
    size_t size;
    FILE* stream;
};

// The stream writes into the record's own fields, so the record must stay where it is.
void gather(Gathered* gathered)
{
    gathered->text = nullptr;
    gathered->size = 0;
    gathered->stream = open_memstream(&gathered->text, &gathered->size);
}

// Closes the stream and hands back what it gathered.
std::string take(Gathered* gathered)
{
    fclose(gathered->stream);
    std::string text(gathered->text, gathered->size);
    free(gathered->text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // fmemopen needs a buffer of at least one byte; an empty input is an empty buffer's worth.
    static char empty[1];
    void* buffer = size != 0 ? const_cast<uint8_t*>(data) : static_cast<void*>(empty);
    FILE* input = fmemopen(buffer, size != 0 ? size : 1, "r");
    Gathered out;
    Gathered err;
    gather(&out);
    gather(&err);
    if (input == nullptr || out.stream == nullptr || err.stream == nullptr) {
        fprintf(stderr, "op-calc-fuzz: could not make the program's streams\n");
        abort();
    }
    if (size == 0) {
        fgetc(input); // consume the placeholder byte: the program sees no input at all
    }

    FILE* const savedIn = stdin;
    FILE* const savedOut = stdout;
    FILE* const savedErr = stderr;
    stdin = input;
    stdout = out.stream;
    stderr = err.stream;
    const int status = lessonMain();
    stdin = savedIn;
    stdout = savedOut;
    stderr = savedErr;
    fclose(input);

    const OpCalcAnswer expected = opCalcModel(text);
    const bool sameOut = take(&out) == expected.out;
    const bool sameErr = take(&err) == expected.err;
    if (status != 0 || !sameOut || !sameErr) {
        fprintf(stderr, "op-calc and the model disagree:%s%s%s\n",
                status != 0 ? " exit status" : "", sameOut ? "" : " standard output",
                sameErr ? "" : " standard error");
        abort();
    }
    return 0;
}
