// A table of function pointers: the number the user types picks the operation by indexing the
// table, with no if or switch per operation.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

typedef enum : uint32_t {
    Operation_Sum,
    Operation_Sub,
    Operation_Mlp,
    Operation_Div,
    Operation_Num // how many operations there are, and so the size of the table
} Operation;

typedef int (*OperationFunc)(int a, int b);

// The C library has a div() of its own (in <cstdlib>). A namespace lets the course keep the short
// name without the two colliding.
namespace calc {

int sum(int a, int b)
{
    return a + b;
}

int sub(int a, int b)
{
    return a - b;
}

int mlp(int a, int b)
{
    return a * b;
}

int div(int a, int b)
{
    return a / b;
}

} // namespace calc

OperationFunc operations[Operation_Num] = {calc::sum, calc::sub, calc::mlp, calc::div};

// The menu: one line for each entry of the table, its number first. Each line ends with a
// carriage return before the newline, as a serial terminal wants it.
const char* const menu = "0) SUM(+)\r\n"
                         "1) SUB(-)\r\n"
                         "2) MLP(*)\r\n"
                         "3) DIV(/)\r\n";

// What keeps the table safe, defined after main: a check for each operation, in a second table
// indexed like the first, and the reading of the input.
typedef const char* (*OperationCheck)(int a, int b);
extern OperationCheck checks[Operation_Num];

// How a read went: Read_Ok, Read_Bad (the input was wrong; a message was given and the rest of
// the line dropped, or, deeper down, the character stays unread) or Read_End (the input ended).
typedef enum {
    Read_Ok,
    Read_Bad,
    Read_End
} Read;

// The reading is this file's own business: static keeps each helper out of the rest of the
// program, so that the compiler is free to fold it into its caller.
static Read readOperands(int* num1, int* num2);
static Read readOperation(Operation* op);
static void complain(const char* message);

int main()
{
    int num1 = 0;
    int num2 = 0;
    Operation op = Operation_Sum;
    Read read = Read_Ok;

    // A failed write (a full disk, a closed pipe) means nobody sees the answers any more: stop.
    // The course's build then says so on standard error as the program exits.
    while (read != Read_End && !ferror(stdout)) {
        fputs("Enter your nums: ", stdout);
        read = readOperands(&num1, &num2);
        if (read != Read_Ok) {
            continue;
        }

        fputs(menu, stdout);

        do {
            fputs("Enter your operation: ", stdout);
            read = readOperation(&op);
        } while (read == Read_Bad && !ferror(stdout));
        if (read != Read_Ok) {
            continue; // the input has ended, or the output is lost: the loop's test ends it
        }

        // op is known to lie inside the table, so both lookups are safe.
        const char* problem = checks[op](num1, num2);
        if (problem != nullptr) {
            complain(problem);
            continue;
        }
        int res = 0;
        res = operations[op](num1, num2);
        printf("Result: %d\r\n", res);
    }

    if (ferror(stdout)) {
        return 1;
    }
    // The input has ended: close the line that the last prompt left open. An input that could
    // not be read (a folder, a closed stream) is not the end of the input: say so.
    putchar('\n');
    if (ferror(stdin)) {
        fflush(stdout);
        fprintf(stderr, "Error: the input could not be read: %s\r\n", strerror(errno));
        return 1;
    }
    return 0;
}

// ---- The checks ----
// On int, an answer that does not fit (or a division by zero) is undefined behaviour: the program
// may print garbage or crash. So each operation has a check that returns why the call must not
// be made, or nullptr when it is safe.

const char* const outOfRange = "Error: result out of range";
const char* const divisionByZero = "Error: division by zero";

static bool isInt(long long number)
{
    return INT_MIN <= number && number <= INT_MAX;
}

static const char* fits(long long exact)
{
    return isInt(exact) ? nullptr : outOfRange;
}

static const char* sumCheck(int a, int b)
{
    return fits(static_cast<long long>(a) + b);
}

static const char* subCheck(int a, int b)
{
    return fits(static_cast<long long>(a) - b);
}

static const char* mlpCheck(int a, int b)
{
    return fits(static_cast<long long>(a) * b);
}

static const char* divCheck(int a, int b)
{
    if (b == 0) {
        return divisionByZero;
    }
    // The one quotient that does not fit: the most negative int divided by -1.
    return (a == INT_MIN && b == -1) ? outOfRange : nullptr;
}

OperationCheck checks[Operation_Num] = {sumCheck, subCheck, mlpCheck, divCheck};

// ---- The reading of the input ----
// Reading the input by hand, one character at a time, tells a good number from a bad one and
// lets the program skip exactly the rest of a bad line. A bare scanf("%d,%d") leaves bad input
// where it is, and the next pass trips over it again, for ever.

// The characters a number is made of and what separates numbers, as "%d" sees them in the C
// locale. (Written out here: from C++, isspace() and isdigit() are calls into the C library.)
static bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// A space, or one of the five control characters that ASCII puts side by side: '\t', '\n',
// '\v', '\f' and '\r' are the codes 9 to 13, one range to test.
static bool isBlank(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One character of look-ahead: the reader often sees the character after a number before it
// knows that the number has ended, and leaves it for the next step. (ungetc() would do the same,
// with a call into the C library each time.)
static int pending = EOF;
static bool hasPending = false;

static int nextChar()
{
    if (hasPending) {
        hasPending = false;
        return pending;
    }
    return getchar();
}

// As with ungetc(), the end of the input is not put back: the next read finds it again.
static void unreadChar(int c)
{
    if (c != EOF) {
        pending = c;
        hasPending = true;
    }
}

// Reads an integer the way "%d" does: blanks and line ends before it are skipped, and a sign
// may lead. A number that does not fit in an int is read to its last digit all the same, however
// long, and *inRange says so: the digits go into an unsigned int that stops growing at tooBig, a
// magnitude past both ends of int. unsigned int holds tooBig on every target, in the target's own
// arithmetic: where int has 16 bits (the ATmega328P), a long long would cost a 64-bit
// multiplication for every digit. The character after the number is left unread.
const unsigned int tooBig = INT_MAX + 2U;

static Read readNumber(int* number, bool* inRange)
{
    int c = nextChar();
    while (isBlank(c)) {
        c = nextChar();
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = nextChar();
    }
    // The input ended before a digit came: the entry was cut short.
    if (c == EOF) {
        return Read_End;
    }
    if (!isDigit(c)) {
        unreadChar(c);
        return Read_Bad;
    }
    unsigned int magnitude = 0;
    while (isDigit(c)) {
        // Past tooBig / 10, one more digit takes the number past tooBig.
        if (magnitude > tooBig / 10) {
            magnitude = tooBig;
        } else {
            magnitude = magnitude * 10 + static_cast<unsigned int>(c - '0');
        }
        c = nextChar();
    }
    unreadChar(c);
    // An int reaches one further below zero than above it: down to INT_MIN, the one number whose
    // magnitude (INT_MAX + 1) is no int.
    *inRange = magnitude <= (negative ? INT_MAX + 1U : static_cast<unsigned int>(INT_MAX));
    if (!*inRange) {
        *number = 0;
    } else if (!negative) {
        *number = static_cast<int>(magnitude);
    } else if (magnitude > static_cast<unsigned int>(INT_MAX)) {
        *number = INT_MIN;
    } else {
        *number = -static_cast<int>(magnitude);
    }
    return Read_Ok;
}

// Takes the next character if it is `wanted`.
static Read expect(int wanted)
{
    int c = nextChar();
    if (c == wanted) {
        return Read_Ok;
    }
    unreadChar(c);
    return c == EOF ? Read_End : Read_Bad;
}

// A number stands alone: a blank, a line end or the end of input comes after it.
static Read endOfNumber()
{
    int c = nextChar();
    unreadChar(c);
    return (c == EOF || isBlank(c)) ? Read_Ok : Read_Bad;
}

// Messages go to standard error. What was written to standard output before goes out first, so
// that a console log, or a file that holds both streams, keeps the order in which things happened.
static void complain(const char* message)
{
    fflush(stdout);
    fprintf(stderr, "%s\r\n", message);
}

// Says what was wrong and drops the rest of the line, however long, without storing it. A line
// ends with a carriage return (the Enter key of a serial terminal), a newline, or both: the
// newline of a CR LF pair is then a blank before the next number, and skipped like one.
static Read rejectLine(const char* message)
{
    complain(message);
    int c = nextChar();
    while (c != '\r' && c != '\n' && c != EOF) {
        c = nextChar();
    }
    return Read_Bad;
}

// Says which integers an int holds, and drops the rest of the line. The range is the target's
// own: -2147483648 to 2147483647 where int has 32 bits, -32768 to 32767 where it has 16. (A
// function of its own, so that the room for the message is taken from the stack only here, not
// on every read of the operands.)
static Read rejectOutOfRange()
{
    char message[64];
    snprintf(message, sizeof message, "Out of range: enter integers from %d to %d", INT_MIN,
             INT_MAX);
    return rejectLine(message);
}

static Read readOperands(int* num1, int* num2)
{
    bool inRange1 = false;
    bool inRange2 = false;
    Read read = readNumber(num1, &inRange1);
    if (read == Read_Ok) {
        read = expect(',');
    }
    if (read == Read_Ok) {
        read = readNumber(num2, &inRange2);
    }
    if (read == Read_Ok) {
        read = endOfNumber();
    }

    if (read == Read_End) {
        return Read_End;
    }
    if (read == Read_Bad) {
        return rejectLine("Invalid input: enter two integers as a,b");
    }
    if (!inRange1 || !inRange2) {
        return rejectOutOfRange();
    }
    return Read_Ok;
}

static Read readOperation(Operation* op)
{
    int number = 0;
    bool inRange = false;
    Read read = readNumber(&number, &inRange);
    if (read == Read_Ok) {
        read = endOfNumber();
    }

    if (read == Read_End) {
        return Read_End;
    }
    if (read == Read_Bad || !inRange || number < 0 || number >= static_cast<int>(Operation_Num)) {
        return rejectLine("Invalid operation: enter 0, 1, 2 or 3");
    }
    *op = static_cast<Operation>(number);
    return Read_Ok;
}
