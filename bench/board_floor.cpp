// The floor under op-calc's speed on a board, for bench/run: the bench's conversation at the least
// it can cost there, read and written through the board's console itself (console.h) without the
// C library's streams. It reads a byte at a time, as the console hands them out, parses as it
// reads, and writes op-calc's bytes (computed by op-calc's own table of operations) as whole
// pieces of text, but only for input like the bench's (valid operands, a valid operation):
// anything else ends it with a line on standard error. A reference to measure against, not a
// lesson.
#include "console.h"
#include "number_text.h"

// op-calc's own table of operations, from op-calc's unit built into this program.
typedef int (*OperationFunc)(int a, int b);
extern OperationFunc operations[];

namespace {

int next = -1; // the byte read but not yet parsed

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

void fail(const char* why)
{
    consoleFlush();
    for (; *why != '\0'; ++why) {
        consoleError(*why);
    }
    consoleError('\n');
}

// Skips blanks and line ends; false at the end of the input.
bool skipBlanks()
{
    while (isBlank(next)) {
        next = consoleIn();
    }
    return next >= 0;
}

// A number as "%d" reads one, in the bench's range: false for anything else.
bool readNumber(int* number)
{
    skipBlanks();
    const bool negative = next == '-';
    if (next == '-' || next == '+') {
        next = consoleIn();
    }
    if (!isDigit(next)) {
        return false;
    }
    int magnitude = 0;
    while (isDigit(next)) {
        magnitude = magnitude * 10 + (next - '0');
        next = consoleIn();
    }
    *number = negative ? -magnitude : magnitude;
    return true;
}

void writeNumber(int number)
{
    char digits[numberTextSize];
    consoleText(numberText(number, digits + sizeof digits));
}

} // namespace

int main()
{
    consoleText("Enter your nums: ");
    consoleFlush();
    next = consoleIn();
    while (skipBlanks()) {
        int num1 = 0;
        int num2 = 0;
        int op = 0;
        if (!readNumber(&num1) || next != ',') {
            fail("board-floor: reads only input like the bench's: a number and a comma");
            return 1;
        }
        next = consoleIn();
        if (!readNumber(&num2)) {
            fail("board-floor: reads only input like the bench's: a second number");
            return 1;
        }
        consoleText("0) SUM(+)\r\n"
                    "1) SUB(-)\r\n"
                    "2) MLP(*)\r\n"
                    "3) DIV(/)\r\n"
                    "Enter your operation: ");
        consoleFlush();
        if (!readNumber(&op) || op < 0 || op > 3 || (op == 3 && num2 == 0)) {
            fail("board-floor: reads only input like the bench's: an operation from 0 to 3");
            return 1;
        }
        consoleText("Result: ");
        writeNumber(operations[op](num1, num2));
        consoleText("\r\nEnter your nums: ");
        consoleFlush();
    }
    consoleText("\n");
    return 0;
}
