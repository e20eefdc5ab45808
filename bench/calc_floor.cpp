// The floor under op-calc's speed, for bench/run: the bench's conversation at the least it can
// cost on this machine. The whole input is read in one go and parsed in memory, and the answers
// are gathered in a 64 KiB block that goes out in one write when it is full: a handful of system
// calls in all, where op-calc and the scanf loop go through the C library for every character
// read and every piece of text written. It prints the same bytes as op-calc, computed by
// op-calc's own table of operations, but only for input like the bench's (valid operands of a
// few digits, a valid operation): anything else ends it with a line that says so. A reference
// to measure against, not a lesson.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "number_text.h"

// op-calc's own table of operations, from op-calc's unit built into this program.
typedef int (*OperationFunc)(int a, int b);
extern OperationFunc operations[];

namespace {

// Room for far more than the bench's longest input (about 13 MB), and for a '\0' after it that
// ends every loop of the parsing: no loop needs to test for the end of the input besides. The
// output block is 64 KiB.
char input[64 << 20];
const char* cursor = input; // the first character not yet parsed
char output[64 << 10];
size_t used = 0; // how much of the output block is filled

void fail(const char* why)
{
    fprintf(stderr, "calc-floor: %s\n", why);
    exit(1);
}

void flush()
{
    if (used > 0 && fwrite(output, 1, used, stdout) != used) {
        fail("could not write standard output");
    }
    used = 0;
}

void put(const char* text, size_t length)
{
    if (used + length > sizeof output) {
        flush();
    }
    memcpy(output + used, text, length);
    used += length;
}

// A string literal with its length, known to the compiler: no strlen at run time.
template <size_t size> void put(const char (&text)[size])
{
    put(text, size - 1);
}

void putNumber(int number)
{
    char digits[numberTextSize];
    const char* first = numberText(number, digits + sizeof digits);
    // (Its length, less the closing '\0'.)
    put(first, static_cast<size_t>(digits + sizeof digits - 1 - first));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips blanks and line ends; false when nothing else is left.
bool skipBlanks()
{
    while (isBlank(*cursor)) {
        ++cursor;
    }
    return *cursor != '\0';
}

// A number as "%d" reads one, of at most four digits (so that no result overflows).
int readNumber()
{
    skipBlanks();
    bool negative = false;
    if (*cursor == '-' || *cursor == '+') {
        negative = *cursor == '-';
        ++cursor;
    }
    int magnitude = 0;
    int digits = 0;
    while (isDigit(*cursor)) {
        magnitude = magnitude * 10 + (*cursor - '0');
        ++digits;
        ++cursor;
    }
    if (digits == 0 || digits > 4) {
        fail("reads only input like the bench's: numbers of one to four digits");
    }
    return negative ? -magnitude : magnitude;
}

} // namespace

int main()
{
    // No stdio buffers: the fread below is one read of the whole input, each fwrite one write.
    setvbuf(stdin, nullptr, _IONBF, 0);
    setvbuf(stdout, nullptr, _IONBF, 0);
    const size_t length = fread(input, 1, sizeof input - 1, stdin);
    if (ferror(stdin) || length == sizeof input - 1) {
        fail("could not read the input, or it is larger than 64 MiB");
    }
    input[length] = '\0';
    if (strlen(input) != length) {
        fail("reads only input like the bench's: text without a '\\0'");
    }

    put("Enter your nums: ");
    while (skipBlanks()) {
        const int num1 = readNumber();
        if (*cursor != ',') {
            fail("reads only input like the bench's: a comma right after the first number");
        }
        ++cursor;
        const int num2 = readNumber();
        const int op = readNumber();
        if (op < 0 || op > 3 || (op == 3 && num2 == 0)) {
            fail("reads only input like the bench's: an operation from 0 to 3, no division by 0");
        }
        // Everything op-calc prints between two numbers, in one piece.
        put("0) SUM(+)\r\n"
            "1) SUB(-)\r\n"
            "2) MLP(*)\r\n"
            "3) DIV(/)\r\n"
            "Enter your operation: Result: ");
        putNumber(operations[op](num1, num2));
        put("\r\nEnter your nums: ");
    }
    put("\n");
    flush();
    return 0;
}
