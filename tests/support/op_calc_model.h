#ifndef OP_CALC_MODEL_H
#define OP_CALC_MODEL_H

#include <climits>
#include <string>

// What op-calc must print for a given input, worked out apart from the lesson's code.
struct OpCalcAnswer {
    std::string out;  // standard output
    std::string err;  // standard error
    std::string both; // the two, in the order they were written
};

// What the target decides: the range of its int, and whether its C library reads standard input
// in text mode (Windows: CR LF comes as LF, and Ctrl-Z, 0x1A, ends the input).
struct OpCalcTarget {
    long long intMin = INT_MIN;
    long long intMax = INT_MAX;
    bool textModeInput = false;
};

OpCalcAnswer opCalcModel(const std::string& input, const OpCalcTarget& target = OpCalcTarget());

// A random op-calc input of about `entries` entries: numbers around both ends of the target's int,
// signs, leading zeros, blanks of every kind, junk, any byte, every kind of line end, and often a
// last line cut short. The same seed gives the same text on every machine.
std::string randomOpCalcInput(unsigned seed, int entries,
                              const OpCalcTarget& target = OpCalcTarget());

#endif
