#ifndef OP_CALC_MODEL_H
#define OP_CALC_MODEL_H

#include <string>

// What op-calc must print for a given input, worked out apart from the lesson's code.
struct OpCalcAnswer {
    std::string out; // standard output
    std::string err; // standard error
};

OpCalcAnswer opCalcModel(const std::string& input);

// A random op-calc input of about `entries` entries: numbers around both ends of int, signs,
// leading zeros, blanks, junk and every kind of line end. The same seed gives the same text on
// every machine.
std::string randomOpCalcInput(unsigned seed, int entries);

#endif
