// A variable has a value and an address; a pointer that holds the address reaches the value.
#include <cstdio>

int main()
{
    char num = 25;
    printf("num value: %d\n", num);
    printf("num address: %p\n", static_cast<void*>(&num));

    char* numAddress = &num;
    printf("num value: %d\n", *numAddress);
    printf("num address: %p\n", static_cast<void*>(numAddress));

    return 0;
}
