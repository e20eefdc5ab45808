#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <gtest/gtest.h>

#include <string>

TEST(PutUart, PrintsTwoUpperCaseHexDigitsPaddedWithABlank)
{
    testing::internal::CaptureStdout();
    putUart(0x0A);
    putUart(0);
    putUart(0xFF);
    putUart(0x5c);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ A][ 0][FF][5C]");
}
