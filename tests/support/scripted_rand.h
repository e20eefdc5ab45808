#ifndef SCRIPTED_RAND_H
#define SCRIPTED_RAND_H

#include <cstddef>

// This test's rand() returns these numbers, in order, instead of the C library's sequence.
void scriptRand(const int* numbers, size_t count);
// How many scripted numbers have not been drawn yet.
size_t scriptedLeft();

#endif
