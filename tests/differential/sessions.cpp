// op-calc-sessions <folder> <first seed> <sessions> <int min> <int max> <text mode: 0 or 1>
// Writes random op-calc sessions for a target, each with what the program must answer as the
// model of its rules works it out (support/op_calc_model.cpp): <folder>/<n>.in, and <n>.out,
// <n>.err and <n>.both (the two streams in the order written). Built for this machine, whatever
// the target the program runs on.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "op_calc_model.h"

namespace {

bool write(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        fputs("usage: op-calc-sessions <folder> <first seed> <sessions> <int min> <int max> "
              "<text mode: 0 or 1>\n",
              stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const unsigned first = static_cast<unsigned>(strtoul(argv[2], nullptr, 10));
    const unsigned count = static_cast<unsigned>(strtoul(argv[3], nullptr, 10));
    OpCalcTarget target;
    target.intMin = strtoll(argv[4], nullptr, 10);
    target.intMax = strtoll(argv[5], nullptr, 10);
    target.textModeInput = argv[6][0] == '1';
    for (unsigned i = 0; i < count; i++) {
        // Short sessions, one to six entries: every one starts, and most end, somewhere new.
        const unsigned seed = first + i;
        const std::string input = randomOpCalcInput(seed, 1 + static_cast<int>(seed % 6), target);
        const OpCalcAnswer answer = opCalcModel(input, target);
        const std::string base = folder + "/" + std::to_string(i);
        if (!write(base + ".in", input) || !write(base + ".out", answer.out) ||
            !write(base + ".err", answer.err) || !write(base + ".both", answer.both)) {
            fprintf(stderr, "op-calc-sessions: could not write %s.*\n", base.c_str());
            return 1;
        }
    }
    return 0;
}
