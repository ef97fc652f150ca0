// Repetitions on one valuation line, whether the variables fit the table or are kept aside.
#include <gtest/gtest.h>

#include "answer/RepeatedVariables.h"

namespace {

TEST(RepeatedVariables, FindsRepetitionsWithinOneLineOnly) {
    RepeatedVariables repeats;
    repeats.startLine(100);
    EXPECT_FALSE(repeats.add(3, 3));
    EXPECT_FALSE(repeats.add(7, 5));
    EXPECT_TRUE(repeats.add(3, 7));
    repeats.startLine(100); // the next world may give the same variables
    EXPECT_FALSE(repeats.add(3, 3));
    EXPECT_FALSE(repeats.add(7, 5));
    EXPECT_FALSE(repeats.leftmostUntabled());
}

TEST(RepeatedVariables, VariablesBeyondTheTextReadAreSortedAtTheLineEnd) {
    RepeatedVariables repeats;
    repeats.startLine(20); // a table of 2000000000 entries would outgrow a 20-byte answer
    EXPECT_FALSE(repeats.add(2000000000, 3));
    EXPECT_FALSE(repeats.add(5, 14));
    EXPECT_FALSE(repeats.add(1999999999, 16));
    EXPECT_FALSE(repeats.add(1999999999, 27));
    EXPECT_FALSE(repeats.add(2000000000, 38));
    EXPECT_FALSE(repeats.add(1999999999, 49));
    const auto leftmost = repeats.leftmostUntabled();
    ASSERT_TRUE(leftmost);
    EXPECT_EQ(leftmost->variable, 1999999999u);
    EXPECT_EQ(leftmost->column, 27u);

    repeats.startLine(20);
    EXPECT_FALSE(repeats.add(2000000000, 3));
    EXPECT_FALSE(repeats.leftmostUntabled());
}

TEST(RepeatedVariables, TheTableGrowsWithTheTextRead) {
    RepeatedVariables repeats;
    repeats.startLine(10);
    EXPECT_FALSE(repeats.add(50, 3)); // kept aside
    repeats.startLine(1000);
    EXPECT_FALSE(repeats.add(50, 3)); // now in the table
    EXPECT_TRUE(repeats.add(50, 6));
    EXPECT_FALSE(repeats.leftmostUntabled());
}

} // namespace
