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

bool fitsInt(long long value, const OpCalcTarget& target)
{
    return value >= target.intMin && value <= target.intMax;
}

// What the program writes, to its stream and to both in the order written.
void say(OpCalcAnswer* answer, const std::string& text)
{
    answer->out += text;
    answer->both += text;
}

void complain(OpCalcAnswer* answer, const std::string& text)
{
    answer->err += text;
    answer->both += text;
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
Got operands(Text* text, OpCalcAnswer* answer, const OpCalcTarget& target, long long* a,
             long long* b)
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
        complain(answer, "Invalid input: enter two integers as a,b\r\n");
        dropLine(text);
    } else if (got == Got::Ok && (!fitsInt(*a, target) || !fitsInt(*b, target))) {
        complain(answer, "Out of range: enter integers from " + std::to_string(target.intMin) +
                             " to " + std::to_string(target.intMax) + "\r\n");
        dropLine(text);
        got = Got::Bad;
    }
    return got;
}

// The operation number, asked again until it is 0 to 3: Ok or End.
Got operation(Text* text, OpCalcAnswer* answer, long long* op)
{
    for (;;) {
        say(answer, "Enter your operation: ");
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
        complain(answer, "Invalid operation: enter 0, 1, 2 or 3\r\n");
        dropLine(text);
    }
}

void answer(long long a, long long b, long long op, const OpCalcTarget& target,
            OpCalcAnswer* answer)
{
    const long long exact[4] = {a + b, a - b, a * b, b != 0 ? a / b : 0};
    if (op == 3 && b == 0) {
        complain(answer, "Error: division by zero\r\n");
    } else if (!fitsInt(exact[op], target)) {
        complain(answer, "Error: result out of range\r\n");
    } else {
        say(answer, "Result: " + std::to_string(exact[op]) + "\r\n");
    }
}

// The C runtime of Windows reads a stream in text mode: each CR LF comes as LF, and a byte 0x1A
// (Ctrl-Z) is the end of the input.
std::string asTextModeReadsIt(const std::string& input)
{
    std::string text = input.substr(0, input.find('\x1a'));
    std::string read;
    for (size_t i = 0; i < text.size(); i++) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            read += text[i];
        }
    }
    return read;
}

} // namespace

OpCalcAnswer opCalcModel(const std::string& input, const OpCalcTarget& target)
{
    OpCalcAnswer printed;
    const std::string read = target.textModeInput ? asTextModeReadsIt(input) : input;
    Text text = {&read, 0};
    for (;;) {
        say(&printed, "Enter your nums: ");
        long long a = 0;
        long long b = 0;
        long long op = 0;
        const Got got = operands(&text, &printed, target, &a, &b);
        if (got == Got::Bad) {
            continue;
        }
        if (got == Got::End) {
            break;
        }
        say(&printed, menu);
        if (operation(&text, &printed, &op) == Got::End) {
            break;
        }
        answer(a, b, op, target, &printed);
    }
    say(&printed, "\n");
    return printed;
}

std::string randomOpCalcInput(unsigned seed, int entries, const OpCalcTarget& target)
{
    // mt19937 is specified to the bit, so the sequence is the same everywhere; the picks below
    // take its raw numbers modulo a count rather than a distribution, which may differ.
    std::mt19937 random(seed);
    auto pick = [&random](const std::vector<std::string>& from) -> const std::string& {
        return from[random() % from.size()];
    };
    // The numbers around both ends of the target's int, and around the square root of its top
    // (where a product stops fitting), beside some of every size.
    long long root = 1;
    while ((root + 1) * (root + 1) <= target.intMax) {
        root++;
    }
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
                                                 "2147483647",
                                                 "2147483648",
                                                 "3000000000",
                                                 "4294967296",
                                                 "21474836480",
                                                 "9223372036854775807",
                                                 "9223372036854775808",
                                                 "99999999999999999999999999",
                                                 std::to_string(target.intMax - 1),
                                                 std::to_string(target.intMax),
                                                 std::to_string(target.intMax + 1),
                                                 std::to_string(target.intMax + 2),
                                                 std::to_string(root),
                                                 std::to_string(root + 1)};
    const std::vector<std::string> signs = {"", "", "", "", "", "-", "-", "+", "--"};
    const std::vector<std::string> zeros = {"", "", "", "0", "000"};
    const std::vector<std::string> blanks = {"", "", "", "", " ", "\t", "\v", "\f", "\r\n", "\n"};
    const std::vector<std::string> commas = {",", ",", ",", ",", ",", ",", ", ", " ,", ",,", ""};
    const std::vector<std::string> ends = {"\n", "\n", "\r\n", "\r",   " \n",
                                           "\t", " ",  "",     "\v\n", "\f"};
    const std::vector<std::string> junk = {"x",    "7x",   " ",     "\t",   std::string(1, '\0'),
                                           "\xff", "-",    "+",     ",",    "\r",
                                           "\n",   "\r\n", "1,2,3", "\x04", "\x1a"};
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
        return pick(blanks) + pick(signs) + pick(zeros) + digits;
    };
    const std::vector<std::string> operations = {"0", "1", "2", "3", "0", "1", "2", "3", "4", "-1"};

    std::string text;
    for (int i = 0; i < entries; i++) {
        text += randomNumber() + pick(commas) + randomNumber() + pick(ends);
        text += pick(blanks) + pick(signs) + pick(zeros) +
                (random() % 5 == 0 ? randomNumber() : pick(operations)) + pick(ends);
        if (random() % 8 == 0) {
            text += pick(junk);
        }
        if (random() % 16 == 0) {
            text += static_cast<char>(random() % 256); // any byte at all
        }
    }
    // Often the input stops in the middle of a line, as a piped file without its last newline.
    if (!text.empty() && random() % 3 == 0) {
        text.resize(random() % text.size());
    }
    return text;
}
