// A second, independent reading of op-calc's input rules, to check the lesson against: the text
// is cut into tokens by index, each number is converted by strtoll, and every result is worked out
// exactly in long long before it is compared with the range of int. Nothing here shares code with
// the lesson.
#include "op_calc_model.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

const char* const menu = "0) SUM(+)\r\n1) SUB(-)\r\n2) MLP(*)\r\n3) DIV(/)\r\n";

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

bool fitsInt(long long value)
{
    return value >= INT_MIN && value <= INT_MAX;
}

enum class Got {
    Ok,
    Bad, // something that cannot be part of the entry; it stays unread
    End  // the input ended before the entry was complete
};

// The input and how far it has been read.
struct Text {
    const std::string* chars;
    size_t at;
};

bool ended(const Text& text)
{
    return text.at >= text.chars->size();
}

char next(const Text& text)
{
    return (*text.chars)[text.at];
}

// Blanks and line ends, then an optional sign and at least one digit.
Got number(Text* text, long long* value)
{
    while (!ended(*text) && blank(next(*text))) {
        text->at++;
    }
    const size_t start = text->at;
    if (!ended(*text) && (next(*text) == '+' || next(*text) == '-')) {
        text->at++;
    }
    if (ended(*text)) {
        return Got::End;
    }
    if (!digit(next(*text))) {
        return Got::Bad;
    }
    while (!ended(*text) && digit(next(*text))) {
        text->at++;
    }
    // Past the range of long long strtoll gives LLONG_MIN or LLONG_MAX: out of int's range all
    // the same.
    errno = 0;
    *value = strtoll(text->chars->substr(start, text->at - start).c_str(), nullptr, 10);
    return Got::Ok;
}

Got comma(Text* text)
{
    if (ended(*text)) {
        return Got::End;
    }
    if (next(*text) != ',') {
        return Got::Bad;
    }
    text->at++;
    return Got::Ok;
}

// A number must be followed by a blank, a line end or the end of the input.
Got standsAlone(const Text& text)
{
    return ended(text) || blank(next(text)) ? Got::Ok : Got::Bad;
}

// Drops everything up to and including the next carriage return or newline.
void dropLine(Text* text)
{
    while (!ended(*text)) {
        const char c = next(*text);
        text->at++;
        if (c == '\r' || c == '\n') {
            return;
        }
    }
}

// "a,b": Ok with both numbers in int, Bad after a message and the line dropped, or End.
Got operands(Text* text, OpCalcAnswer* answer, long long* a, long long* b)
{
    Got got = number(text, a);
    if (got == Got::Ok) {
        got = comma(text);
    }
    if (got == Got::Ok) {
        got = number(text, b);
    }
    if (got == Got::Ok) {
        got = standsAlone(*text);
    }
    if (got == Got::Bad) {
        answer->err += "Invalid input: enter two integers as a,b\r\n";
        dropLine(text);
    } else if (got == Got::Ok && (!fitsInt(*a) || !fitsInt(*b))) {
        answer->err += "Out of range: enter integers from " + std::to_string(INT_MIN) + " to " +
                       std::to_string(INT_MAX) + "\r\n";
        dropLine(text);
        got = Got::Bad;
    }
    return got;
}

// The operation number, asked again until it is 0 to 3: Ok or End.
Got operation(Text* text, OpCalcAnswer* answer, long long* op)
{
    for (;;) {
        answer->out += "Enter your operation: ";
        Got got = number(text, op);
        if (got == Got::Ok) {
            got = standsAlone(*text);
        }
        if (got == Got::Ok && (*op < 0 || *op > 3)) {
            got = Got::Bad;
        }
        if (got != Got::Bad) {
            return got;
        }
        answer->err += "Invalid operation: enter 0, 1, 2 or 3\r\n";
        dropLine(text);
    }
}

void answer(long long a, long long b, long long op, OpCalcAnswer* answer)
{
    const long long exact[4] = {a + b, a - b, a * b, b != 0 ? a / b : 0};
    if (op == 3 && b == 0) {
        answer->err += "Error: division by zero\r\n";
    } else if (!fitsInt(exact[op])) {
        answer->err += "Error: result out of range\r\n";
    } else {
        answer->out += "Result: " + std::to_string(exact[op]) + "\r\n";
    }
}

} // namespace

OpCalcAnswer opCalcModel(const std::string& input)
{
    OpCalcAnswer printed;
    Text text = {&input, 0};
    for (;;) {
        printed.out += "Enter your nums: ";
        long long a = 0;
        long long b = 0;
        long long op = 0;
        const Got got = operands(&text, &printed, &a, &b);
        if (got == Got::Bad) {
            continue;
        }
        if (got == Got::End) {
            break;
        }
        printed.out += menu;
        if (operation(&text, &printed, &op) == Got::End) {
            break;
        }
        answer(a, b, op, &printed);
    }
    printed.out += "\n";
    return printed;
}

std::string randomOpCalcInput(unsigned seed, int entries)
{
    // mt19937 is specified to the bit, so the sequence is the same everywhere; the picks below
    // take its raw numbers modulo a count rather than a distribution, which may differ.
    std::mt19937 random(seed);
    auto pick = [&random](const std::vector<std::string>& from) -> const std::string& {
        return from[random() % from.size()];
    };
    const std::vector<std::string> signs = {"", "", "", "", "", "-", "-", "+", "--"};
    const std::vector<std::string> zeros = {"", "", "", "0", "000"};
    const std::vector<std::string> magnitudes = {"0",
                                                 "1",
                                                 "2",
                                                 "3",
                                                 "4",
                                                 "7",
                                                 "9",
                                                 "10",
                                                 "46340",
                                                 "46341",
                                                 "65536",
                                                 "2147483646",
                                                 "2147483647",
                                                 "2147483648",
                                                 "2147483649",
                                                 "2147483650",
                                                 "3000000000",
                                                 "4294967296",
                                                 "21474836470",
                                                 "21474836480",
                                                 "21474836489",
                                                 "9223372036854775807",
                                                 "9223372036854775808",
                                                 "99999999999999999999999999"};
    const std::vector<std::string> commas = {",", ",", ",", ",", ",", ",", ", ", " ,", ",,", ""};
    const std::vector<std::string> ends = {"\n", "\n", "\r\n", "\r", " \n", "\t", " ", ""};
    const std::vector<std::string> junk = {"x",    "7x",   " ",    "\t", std::string(1, '\0'),
                                           "\xff", "-",    "+",    ",",  "\r",
                                           "\n",   "\r\n", "1,2,3"};
    auto randomNumber = [&]() {
        std::string digits;
        if (random() % 4 == 0) {
            const auto length = 1 + random() % 12;
            for (decltype(random()) i = 0; i < length; i++) {
                digits += static_cast<char>('0' + random() % 10);
            }
        } else {
            digits = pick(magnitudes);
        }
        return pick(signs) + pick(zeros) + digits;
    };
    const std::vector<std::string> operations = {"0", "1", "2", "3", "0", "1", "2", "3", "4", "-1"};

    std::string text;
    for (int i = 0; i < entries; i++) {
        text += randomNumber() + pick(commas) + randomNumber() + pick(ends);
        text += pick(signs) + pick(zeros) +
                (random() % 5 == 0 ? randomNumber() : pick(operations)) + pick(ends);
        if (random() % 8 == 0) {
            text += pick(junk);
        }
    }
    return text;
}
