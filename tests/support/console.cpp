// Standard output and error are caught with GoogleTest's capture (it points the streams' file
// descriptors at temporary files); standard input is a file that holds the text.
#include "console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
const char* const nullDevice = "NUL";
int processId()
{
    return _getpid();
}
int createNew(const std::string& path)
{
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
FILE* openDescriptor(int descriptor)
{
    return _fdopen(descriptor, "wb");
}
void closeDescriptor(int descriptor)
{
    _close(descriptor);
}
#else
const char* const nullDevice = "/dev/null";
int processId()
{
    return static_cast<int>(getpid());
}
int createNew(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
}
FILE* openDescriptor(int descriptor)
{
    return fdopen(descriptor, "wb");
}
void closeDescriptor(int descriptor)
{
    close(descriptor);
}
#endif

// A new file in GoogleTest's temporary folder (TEST_TMPDIR, TMPDIR or /tmp; TEMP on Windows)
// that holds `input`, and its name; "" if it could not be made. The name holds this process's
// number and a count, and the file is made only if no file has that name (O_EXCL), readable by
// this user alone: no other run, of this user or another, has it or can take it. (Not mkstemp:
// MinGW's draws its letters with rand(), which the sensor tests script.)
std::string inputFile(const std::string& input)
{
    static unsigned long made = 0;
    for (int tries = 0; tries < 100; tries++) {
        std::string path = testing::TempDir() + "console-stdin-" + std::to_string(processId()) +
                           "-" + std::to_string(made++);
        const int descriptor = createNew(path);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return "";
        }
        FILE* file = openDescriptor(descriptor);
        const bool written = file != nullptr &&
                             fwrite(input.data(), 1, input.size(), file) == input.size() &&
                             fclose(file) == 0;
        if (!written) {
            if (file == nullptr) {
                closeDescriptor(descriptor);
            }
            remove(path.c_str());
            return "";
        }
        return path;
    }
    return "";
}

} // namespace

Printed onConsole(const std::function<void()>& run, const std::string& input)
{
    const std::string path = inputFile(input);
    if (path.empty() || freopen(path.c_str(), "rb", stdin) == nullptr) {
        ADD_FAILURE() << "could not prepare standard input in " << testing::TempDir()
                      << (path.empty() ? "" : ": " + path);
        if (!path.empty()) {
            remove(path.c_str());
        }
        return {};
    }
    // The file goes at once where the system lets an open file go (not on Windows, where it
    // goes once standard input has left it).
    const bool removed = remove(path.c_str()) == 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run();
    fflush(stdout);
    fflush(stderr);
    Printed printed;
    printed.out = testing::internal::GetCapturedStdout();
    printed.err = testing::internal::GetCapturedStderr();
    if (!removed && (freopen(nullDevice, "rb", stdin) == nullptr || remove(path.c_str()) != 0)) {
        ADD_FAILURE() << "could not remove the standard input file " << path;
    }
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
