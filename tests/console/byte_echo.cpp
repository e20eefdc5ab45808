// Every byte it reads, as two hexadecimal digits a line, then "end": what the target's console
// gives a program from its standard input, made visible (check_bytes.py). op-calc tells a byte
// only by its kind (a digit, a blank, a line end, anything else), so a console that turned one
// byte into another of its kind would pass every test of op-calc; this shows the byte itself.
#include <cstdio>

int main()
{
    int c = getchar();
    while (c != EOF) {
        printf("%02x\n", static_cast<unsigned>(c));
        c = getchar();
    }
    puts("end");
    return 0;
}
