// What the compiler predefines in every unit, and a log line stamped with the file and line of
// the statement that writes it.
#include <cstdio>

// A macro, not a function: __FILE__ and __LINE__ expand where LOG is written, so each line
// names the statement that logged it.
#define LOG(...) (printf("%s:%d | ", __FILE__, __LINE__), printf(__VA_ARGS__), putchar('\n'))

int main()
{
    LOG("AppStarted - %s - %s", __DATE__, __TIME__);
    LOG("Hello World 10");
    LOG("STDC status: %d", __STDC__);
    LOG("STDC hosted status: %d", __STDC_HOSTED__);
    LOG("C++ standard version (__cplusplus): %ld", __cplusplus);
    return 0;
}
