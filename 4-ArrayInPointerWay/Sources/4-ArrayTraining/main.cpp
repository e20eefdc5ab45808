// Walking an array by pointer and count: the pointer moves up one element per pass while the
// count goes down to zero.
#include <cstdint>
#include <cstdio>

void ArraySet(uint16_t* array, uint16_t len, uint16_t value)
{
    // len-- tests the count before it goes down, so a len of 0 touches nothing.
    while (len--) {
        *array = value;
        array++;
    }
}

void PrintArray(uint16_t* src, uint16_t len)
{
    printf("{");
    while (len--) {
        printf("%d,", *src);
        src++;
    }
    printf("}\n");
}

int main()
{
    uint16_t array[10] = {100, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t len = 10;

    PrintArray(array, len);
    ArraySet(array, len, 55);
    PrintArray(array, len);

    return 0;
}
