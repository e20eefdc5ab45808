// The yardstick for op-calc's speed: the plainest loop that holds op-calc's conversation, read
// with bare scanf and nothing checked, as the lesson first wrote it. It prints exactly the bytes
// op-calc prints for valid input, each piece of text in one call as op-calc writes it (the menu
// is one string), so that the two differ only in how they read. It stops at the end of input
// only so that it can be timed (on bad input it would loop for ever).
#include <cstdio>

// op-calc's own table of operations, from op-calc's unit built into this program.
typedef int (*OperationFunc)(int a, int b);
extern OperationFunc operations[];

const char* const menu = "0) SUM(+)\r\n"
                         "1) SUB(-)\r\n"
                         "2) MLP(*)\r\n"
                         "3) DIV(/)\r\n";

int main()
{
    int num1 = 0;
    int num2 = 0;
    int op = 0;
    for (;;) {
        fputs("Enter your nums: ", stdout);
        // NOLINTNEXTLINE(cert-err34-c): the plain scanf loop is what op-calc is measured against
        if (scanf("%d,%d", &num1, &num2) == EOF) {
            break;
        }
        fputs(menu, stdout);
        fputs("Enter your operation: ", stdout);
        // NOLINTNEXTLINE(cert-err34-c): as above
        if (scanf("%d", &op) == EOF) {
            break;
        }
        printf("Result: %d\r\n", operations[op](num1, num2));
    }
    putchar('\n');
    return 0;
}
