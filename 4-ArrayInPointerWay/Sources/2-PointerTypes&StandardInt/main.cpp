// Adding one to a pointer moves it by the size of what it points to: 1 byte for a char,
// sizeof(int) bytes for an int.
#include <cstdio>

int main()
{
    char charArr[3] = {1, 2, 3};
    char* charPointer = charArr;
    int intArr[3] = {12, 13, 14};
    int* intPointer = intArr;

    puts("====CHAR====");
    for (char i = 0; i < 3; i++) {
        printf("address: %p, value: %d\n", static_cast<void*>(charPointer), *charPointer);
        charPointer++;
    }

    puts("====INT====");
    for (char i = 0; i < 3; i++) {
        printf("address: %p, value: %d\n", static_cast<void*>(intPointer), *intPointer);
        intPointer++;
    }

    return 0;
}
