#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <gtest/gtest.h>

TEST(AddTen, ChangesTheCallersVariableInPlace)
{
    int num = -10;
    AddTen(&num);
    EXPECT_EQ(num, 0);
    AddTen(&num);
    AddTen(&num);
    EXPECT_EQ(num, 20);
    // The lesson's own start, with a second call before the last printf.
    num = 20;
    AddTen(&num);
    AddTen(&num);
    EXPECT_EQ(num, 40);
}
