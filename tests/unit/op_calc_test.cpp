// op-calc against a second reading of its input rules (support/op_calc_model.cpp): random inputs
// full of numbers at the edges of int, signs, leading zeros, junk and mixed line ends, each
// answered by the lesson and by the model, stream by stream.
#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <gtest/gtest.h>

#include "console.h"
#include "op_calc_model.h"

TEST(OpCalc, AnswersRandomInputsAsTheModelDoes)
{
    for (unsigned seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE("randomOpCalcInput(" + std::to_string(seed) + ", 100)");
        const std::string input = randomOpCalcInput(seed, 100);
        int status = -1;
        const Printed printed = onConsole([&status] { status = lessonMain(); }, input);
        const OpCalcAnswer expected = opCalcModel(input);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(firstDifference(expected.out, printed.out), "") << "in standard output";
        ASSERT_EQ(firstDifference(expected.err, printed.err), "") << "in standard error";
    }
}

// The rule for the end of the input: an entry it cuts short, with nothing wrong in it so far, is
// dropped without a message, wherever it stops; the last prompt's line is closed and the
// program ends with status 0.
TEST(OpCalc, AnEntryCutShortByTheEndOfInputIsDroppedQuietly)
{
    const std::string nums = "Enter your nums: ";
    const std::string menuLines = "0) SUM(+)\r\n1) SUB(-)\r\n2) MLP(*)\r\n3) DIV(/)\r\n";
    const std::string operation = "Enter your operation: ";
    const struct {
        const char* input;
        std::string out;
    } cutShort[] = {
        {"", nums + "\n"},
        {" \n\t", nums + "\n"},
        {"-", nums + "\n"},
        {"7", nums + "\n"},
        {"-12", nums + "\n"},
        {"7,", nums + "\n"},
        {"7,-", nums + "\n"},
        {"7,3", nums + menuLines + operation + "\n"},
        {"7,3\n+", nums + menuLines + operation + "\n"},
        {"7,3\n0\n8,", nums + menuLines + operation + "Result: 10\r\n" + nums + "\n"},
    };
    for (const auto& row : cutShort) {
        SCOPED_TRACE(std::string("input \"") + row.input + "\"");
        int status = -1;
        const Printed printed = onConsole([&status] { status = lessonMain(); }, row.input);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(printed.out, row.out);
        EXPECT_EQ(printed.err, "");
    }
}
