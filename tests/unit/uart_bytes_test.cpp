#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <gtest/gtest.h>

#include "console.h"

TEST(PutUart, PrintsTwoUpperCaseHexDigitsPaddedWithABlank)
{
    const Printed printed = onConsole([] {
        putUart(0x0A);
        putUart(0);
        putUart(0xFF);
        putUart(0x5c);
    });
    EXPECT_EQ(printed.out, "[ A][ 0][FF][5C]");
}
