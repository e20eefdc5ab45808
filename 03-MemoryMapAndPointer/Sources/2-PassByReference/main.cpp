// Pass by reference: given the address of the caller's variable, a function can change it.
#include <cstdio>

void AddTen(int* num)
{
    *num += 10;
}

int main()
{
    int num = 20;
    printf("num: %d\n", num);
    AddTen(&num);
    printf("num: %d\n", num);
    return 0;
}
