// The yardstick for op-calc's speed: the same conversation read with bare scanf and nothing
// checked, as the lesson first wrote it. It stops at the end of input only so that it can be
// timed (on bad input it would loop for ever).
#include <cstdio>

// op-calc's own table of operations, from op-calc's unit built into this program: only the
// reading differs.
typedef int (*OperationFunc)(int a, int b);
extern OperationFunc operations[];

int main()
{
    int num1 = 0;
    int num2 = 0;
    // %u reads an unsigned int; uint32_t is unsigned long on some targets (arm-none-eabi).
    unsigned int op = 0;
    for (;;) {
        printf("Enter your nums: ");
        // NOLINTNEXTLINE(cert-err34-c): the plain scanf loop is what op-calc is measured against
        if (scanf("%d,%d", &num1, &num2) == EOF) {
            break;
        }
        puts("0) SUM(+)\r");
        puts("1) SUB(-)\r");
        puts("2) MLP(*)\r");
        puts("3) DIV(/)\r");
        printf("Enter your operation: ");
        // NOLINTNEXTLINE(cert-err34-c): as above
        if (scanf("%u", &op) == EOF) {
            break;
        }
        int res = 0;
        res = operations[op](num1, num2);
        printf("Result: %d\r\n", res);
    }
    putchar('\n');
    return 0;
}
