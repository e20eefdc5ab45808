// The fixed-width types are as wide as their names say on every target; a pointer is as wide as
// the target's addresses, whatever it points to.
#include <cstdint>
#include <cstdio>

int main()
{
    // sizeof gives a size_t. The C library of many small targets (newlib) has no %zu for it,
    // so each size goes to printf as an unsigned long, which %lu prints on every target.
    printf("uint8_t size: %lu\n", static_cast<unsigned long>(sizeof(uint8_t)));
    printf("uint16_t size: %lu\n", static_cast<unsigned long>(sizeof(uint16_t)));
    printf("uint32_t size: %lu\n", static_cast<unsigned long>(sizeof(uint32_t)));
    printf("uint64_t size: %lu\n", static_cast<unsigned long>(sizeof(uint64_t)));
    printf("uint8_t* size: %lu\n", static_cast<unsigned long>(sizeof(uint8_t*)));
    printf("uint16_t* size: %lu\n", static_cast<unsigned long>(sizeof(uint16_t*)));
    printf("uint32_t* size: %lu\n", static_cast<unsigned long>(sizeof(uint32_t*)));
    printf("uint64_t* size: %lu\n", static_cast<unsigned long>(sizeof(uint64_t*)));
    return 0;
}
