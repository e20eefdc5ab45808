#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <gtest/gtest.h>

#include <vector>

TEST(ArrayCpy, CopiesTheCountedElementsAndNothingElse)
{
    uint16_t src[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<uint16_t> dest(10, 0xEEEE);

    arrayCpy(dest.data(), src, 0);
    EXPECT_EQ(dest, std::vector<uint16_t>(10, 0xEEEE));

    arrayCpy(dest.data(), src, 5);
    EXPECT_EQ(dest, (std::vector<uint16_t>{0, 1, 2, 3, 4, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE}));
}

TEST(ArrayCpy, AnOverlappingCopyUpwardRepeatsTheFirstElement)
{
    // Each element is read after the previous step overwrote it: a copy, not a move.
    std::vector<uint16_t> array = {1, 2, 3, 4, 5, 6};
    arrayCpy(array.data() + 1, array.data(), 5);
    EXPECT_EQ(array, (std::vector<uint16_t>{1, 1, 1, 1, 1, 1}));

    // The lesson's src, copied one element up into itself.
    uint16_t src[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    arrayCpy(src + 1, src, 9);
    EXPECT_EQ(std::vector<uint16_t>(src, src + 10), std::vector<uint16_t>(10, 0));
}
