// Standard output and error are caught with GoogleTest's capture (it points the streams' file
// descriptors at temporary files); standard input is a file that holds the text.
#include "console.h"

#include <gtest/gtest.h>

#include <cstdio>

Printed onConsole(const std::function<void()>& run, const std::string& input)
{
    // One file per test: CTest runs the tests of one program side by side.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string path =
        testing::TempDir() + "stdin-" + test->test_suite_name() + "." + test->name();
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr || fwrite(input.data(), 1, input.size(), file) != input.size() ||
        fclose(file) != 0 || freopen(path.c_str(), "rb", stdin) == nullptr) {
        ADD_FAILURE() << "could not prepare standard input in " << path;
        return {};
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run();
    fflush(stdout);
    fflush(stderr);
    Printed printed;
    printed.out = testing::internal::GetCapturedStdout();
    printed.err = testing::internal::GetCapturedStderr();
    return printed;
}

namespace {

std::string visible(const std::string& text, size_t from, size_t count)
{
    std::string shown;
    for (size_t i = from; i < text.size() && i < from + count; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c < 0x20 || c >= 0x7f) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02x", c);
            shown += escape;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

} // namespace

std::string firstDifference(const std::string& expected, const std::string& actual)
{
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        at++;
    }
    if (at == expected.size() && at == actual.size()) {
        return "";
    }
    const size_t from = at < 40 ? 0 : at - 40;
    return "they differ at byte " + std::to_string(at) + ":\n  expected ..." +
           visible(expected, from, 80) + "\n  actual   ..." + visible(actual, from, 80);
}
