// The first project: if this builds and prints its line, the tools are set up.
#include <cstdio>

int main()
{
    puts("Hello, from Velmora!");
    return 0;
}
