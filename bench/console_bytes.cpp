// What a board's console costs for each byte a program writes, for bench/run: the output of
// op-calc's sessions, written as op-calc writes it (the prompts, the menu, the result line, each
// in one fputs), with a flush where op-calc would wait for input, so many times as the number on
// its input says. The bench runs it for 200 rounds and for 0, from the same number of input
// bytes ("200" and "000"): the difference, over the bytes written, is the cost of a byte, from
// the program's call to the console's line.
#include <cstdio>

namespace {

// One round: the bytes of one of op-calc's sessions (its result line with a result of 10).
const char* const pieces[] = {"Enter your nums: ",
                              "0) SUM(+)\r\n"
                              "1) SUB(-)\r\n"
                              "2) MLP(*)\r\n"
                              "3) DIV(/)\r\n",
                              "Enter your operation: ", "Result: 10\r\n"};

} // namespace

int main()
{
    // The number of rounds, in decimal digits, to the first byte that is none.
    unsigned long rounds = 0;
    for (int c = getchar(); c >= '0' && c <= '9'; c = getchar()) {
        rounds = rounds * 10 + static_cast<unsigned long>(c - '0');
    }
    for (; rounds > 0; --rounds) {
        fputs(pieces[0], stdout);
        fflush(stdout); // op-calc reads its operands here
        fputs(pieces[1], stdout);
        fputs(pieces[2], stdout);
        fflush(stdout); // and the operation here
        fputs(pieces[3], stdout);
    }
    return 0;
}
