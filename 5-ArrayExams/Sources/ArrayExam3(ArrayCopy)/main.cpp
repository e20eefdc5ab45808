// Copying an array through pointers. The program prints nothing: look at dest in a debugger
// after the call to arrayCpy (see array-copy.gdb).
#include <cstdint>

void arrayCpy(uint16_t* dest, uint16_t* src, uint16_t len)
{
    // One element at a time, from the lowest index up.
    while (len--) {
        *dest = *src;
        dest++;
        src++;
    }
}

int main()
{
    uint16_t src[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint16_t dest[10];
    uint8_t len = 10;

    arrayCpy(dest, src, len);

    return 0;
}
