#ifndef CONSOLE_H
#define CONSOLE_H

#include <functional>
#include <string>

// What a piece of a program wrote to its console.
struct Printed {
    std::string out; // standard output
    std::string err; // standard error
};

// Calls `run` with `input` as its standard input and returns what it wrote meanwhile.
Printed onConsole(const std::function<void()>& run, const std::string& input = "");

// "" when the two texts are equal; otherwise where they first differ, with a little of each
// around that place, line ends and other control characters shown as escapes.
std::string firstDifference(const std::string& expected, const std::string& actual);

#endif
