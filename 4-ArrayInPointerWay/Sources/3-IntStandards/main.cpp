// The fixed-width types are as wide as their names say on every target; a pointer is as wide as
// the target's addresses, whatever it points to.
#include <cstdint>
#include <cstdio>

int main()
{
    // sizeof gives a size_t, which %zu prints on 32-bit and 64-bit targets alike.
    printf("uint8_t size: %zu\n", sizeof(uint8_t));
    printf("uint16_t size: %zu\n", sizeof(uint16_t));
    printf("uint32_t size: %zu\n", sizeof(uint32_t));
    printf("uint64_t size: %zu\n", sizeof(uint64_t));
    printf("uint8_t* size: %zu\n", sizeof(uint8_t*));
    printf("uint16_t* size: %zu\n", sizeof(uint16_t*));
    printf("uint32_t* size: %zu\n", sizeof(uint32_t*));
    printf("uint64_t* size: %zu\n", sizeof(uint64_t*));
    return 0;
}
