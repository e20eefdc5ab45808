// A table of records in static storage, filled by walking it with a record pointer. The program
// prints nothing: look at the table in a debugger (see student-table.gdb).
#include <cstddef>
#include <cstdint>
#include <cstdio>

typedef struct {
    size_t id;
    char name[128];
    uint8_t age;
} Student;

// Static storage: the table exists, all zero, before main starts.
Student student[10];

void Student_Init(Student* student, size_t len)
{
    for (size_t i = 0; i < len; i++) {
        student->id = i;
        // Only the low 8 bits of 2 * i fit in age.
        student->age = static_cast<uint8_t>(2 * i);
        // snprintf never writes past the field, whatever the numbers. (i goes in as an unsigned
        // long: the C libraries of many small targets have no %zu for a size_t. On 64-bit
        // Windows a long has 32 bits and a size_t 64, so the cast is written out; a position in
        // a table of this size fits either way.)
        unsigned long position = static_cast<unsigned long>(i);
        snprintf(student->name, sizeof student->name, "FirstName %lu - LastName %lu", position,
                 position);
        student++;
    }
}

int main()
{
    size_t len = 10;
    Student_Init(student, len);
    return 0;
}
