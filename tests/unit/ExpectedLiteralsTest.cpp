#include <gtest/gtest.h>

#include <string>

#include "answer/ExpectedLiterals.h"

namespace {

// Advancing the cursor from variable 1 keeps it on each variable's digits in the text, and the
// digits with a space after them match.
TEST(ExpectedLiterals, CursorStandsOnEachVariableInTurn) {
    ExpectedLiterals expected;
    expected.extendTo(120000);
    ExpectedLiterals::Cursor cursor;
    for (uint32_t variable = 1; variable <= 120000; ++variable) {
        ASSERT_EQ(cursor.variable, variable);
        const std::string digits = std::to_string(variable) + " ";
        ASSERT_EQ(std::string(expected.text() + cursor.offset, digits.size()), digits);
        const std::string readable = digits + std::string(8, 'x');
        EXPECT_TRUE(ExpectedLiterals::matches(expected.text(), readable.c_str(), cursor));
        const std::string longer = std::to_string(variable) + "0 " + std::string(8, 'x');
        EXPECT_FALSE(ExpectedLiterals::matches(expected.text(), longer.c_str(), cursor));
        cursor.advance();
    }
}

} // namespace
