/*
 * Runs Student_Init over zeroed tables and checks both the records within the count and those just
 * past it, which must stay zero.
 */
#include "main.cpp" // NOLINT(bugprone-suspicious-include): the lesson, compiled into the test

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool untouched(const Student& record)
{
    // Static and zero-filled; memcmp over the full buffer also notices stray bytes behind a
    // terminator.
    static const char noName[sizeof record.name] = {};
    return record.id == 0 && record.age == 0 &&
           std::memcmp(record.name, noName, sizeof noName) == 0;
}

} // namespace

TEST(StudentInit, FillsExactlyTheCountedRecords)
{
    std::vector<Student> table(3, Student{});
    Student_Init(table.data(), 0);
    EXPECT_TRUE(untouched(table[0]));

    Student_Init(table.data(), 1);
    EXPECT_EQ(table[0].id, 0U);
    EXPECT_EQ(table[0].age, 0);
    EXPECT_STREQ(table[0].name, "FirstName 0 - LastName 0");
    EXPECT_TRUE(untouched(table[1]));
}

TEST(StudentInit, AgeKeepsOnlyEightBitsPastPosition127)
{
    std::vector<Student> table(131, Student{});
    Student_Init(table.data(), table.size());
    EXPECT_EQ(table[3].age, 6);
    EXPECT_EQ(table[127].age, 254);
    // Age is twice the position, kept in eight bits: 128 gives 256, which wraps to 0, and 130
    // gives 260, which wraps to 4.
    EXPECT_EQ(table[128].age, 0);
    EXPECT_EQ(table[130].age, 4);
    EXPECT_EQ(table[130].id, 130U);
    EXPECT_STREQ(table[130].name, "FirstName 130 - LastName 130");
}
