/*
 * Exercises the text of consecutive numbers that ExpectedLiterals builds, the cursor that steps
 * through it, and the wide matcher that compares a valuation line with it and fills a run of
 * signs. The first two tests pin down offsets, digit counts and whole-number comparison. The last
 * one gives the matcher a long line and a short limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExpectedLiterals.h"
#include "WideLiteralMatcher.h"

namespace {

TEST(ExpectedLiterals, CursorFindsEveryVariable) {
    ExpectedLiterals expected;
    expected.extendTo(20000);
    ExpectedLiterals::Cursor walked;
    for (uint32_t variable = 1; variable <= 20000; ++variable, walked.advance()) {
        ExpectedLiterals::Cursor sought;
        sought.seek(variable);
        ASSERT_EQ(sought.offset, walked.offset) << variable;
        ASSERT_EQ(sought.nbDigits, walked.nbDigits) << variable;
        std::string digits = std::to_string(variable) + " ";
        ASSERT_EQ(std::string(expected.text() + sought.offset, digits.size()), digits);
    }
    // The walked cursor now stands at 20001, one past the space that ends 20000, so the last space
    // is at its offset minus 1 and the character before it is the final 0.
    EXPECT_EQ(expected.lastSpace(), walked.offset - 1);
    EXPECT_EQ(expected.text()[expected.lastSpace() - 1], '0');
    EXPECT_EQ(ExpectedLiterals().lastSpace(), 0u);
}

TEST(ExpectedLiterals, MatchesOnlyTheWholeNumber) {
    ExpectedLiterals expected;
    expected.extendTo(200);
    ExpectedLiterals::Cursor cursor;
    cursor.seek(12);
    EXPECT_TRUE(expected.matches("12 xxxxxxx", cursor));
    // The digits 12 match, but a 3 stands where the closing space must be; the newline below is
    // refused for the same reason.
    EXPECT_FALSE(expected.matches("123 xxxxxx", cursor));
    EXPECT_FALSE(expected.matches("1 xxxxxxxx", cursor));
    EXPECT_FALSE(expected.matches("12\nxxxxxxx", cursor));
}

// The matcher never stores beyond the run it is given, even where the text goes further.
TEST(WideLiteralMatcher, StopsAtTheEndOfTheRun) {
    if (!WideLiteralMatcher::available())
        GTEST_SKIP() << "the processor lacks the instructions";
    ExpectedLiterals expected;
    expected.extendTo(200);
    std::string line;
    for (int variable = 1; variable <= 150; ++variable)
        line += (variable % 2 == 0 ? " -" : " ") + std::to_string(variable);
    line += " 0\n";
    // Ten entries more than the limit of 20 given to match, so a store too far shows as a non-zero
    // value.
    std::vector<int8_t> run(30, 0);
    ExpectedLiterals::Cursor cursor;
    const char* stop = WideLiteralMatcher::match(line.data(), line.data() + line.size(), expected,
                                                 cursor, run.data(), 20);
    EXPECT_EQ(cursor.variable, 21u);
    EXPECT_EQ(std::string(stop, 4), " 21 ");
    for (int variable = 1; variable <= 20; ++variable)
        EXPECT_EQ(run[variable - 1], variable % 2 == 0 ? -1 : 1) << variable;
    for (int variable = 21; variable <= 30; ++variable)
        EXPECT_EQ(run[variable - 1], 0) << variable;
}

} // namespace
