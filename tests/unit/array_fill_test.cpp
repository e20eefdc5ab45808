/*
 * Fills part of an array in place and judges the result by the text PrintArray puts on the
 * console, so the ArraySet checks also depend on the printing being right.
 */
#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <gtest/gtest.h>

#include <string>

#include "console.h"

namespace {

std::string printed(uint16_t* src, uint16_t len)
{
    return onConsole([src, len] { PrintArray(src, len); }).out;
}

} // namespace

TEST(PrintArray, WritesEveryElementWithACommaInsideBraces)
{
    uint16_t array[3] = {65535, 0, 7};
    EXPECT_EQ(printed(array, 0), "{}\n");
    EXPECT_EQ(printed(array, 3), "{65535,0,7,}\n");
}

TEST(ArraySet, FillsOnlyTheCountedElements)
{
    uint16_t array[10] = {100, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A count of 0 must leave even the first element, 100, as it was.
    ArraySet(array, 0, 55);
    EXPECT_EQ(printed(array, 10), "{100,1,2,3,4,5,6,7,8,9,}\n");
    ArraySet(array, 3, 55);
    EXPECT_EQ(printed(array, 10), "{55,55,55,3,4,5,6,7,8,9,}\n");
}
