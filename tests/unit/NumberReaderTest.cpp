#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineTokens.h"
#include "NumberReader.h"

namespace {

using namespace std::string_literals;

struct NumberCase {
    std::string text;
    int32_t value;
    std::size_t nbRead; // bytes consumed: up to the first byte after the digits
};

TEST(NumberReader, ReadsByTheRule) {
    const std::vector<NumberCase> cases = {
        {"", 0, 0},
        {"0", 0, 1},
        {"12", 12, 2},
        {"-12", -12, 3},
        {"+7", 7, 2},
        {"007", 7, 3},
        {"\t\n\v\f\r5", 5, 6},
        {" 5", 0, 0}, // the space separates tokens and is never skipped
        {"-", 0, 1},
        {"+-1", 0, 1},
        {"--1", 0, 1},
        {"x12", 0, 0},
        {"12abc", 12, 2},
        {"3\0"
         "4"s,
         3, 1},
        {"\0"
         "4"s,
         0, 0},
        {"2147483647", 2147483647, 10},
        {"2147483648", 2147483647, 10},
        {"-2147483647", -2147483647, 11},
        {"-2147483648", -2147483647, 11},
        {"18446744073709551617", 2147483647, 20},
        {"-99999999999999999999999999999", -2147483647, 30},
        {"0000000000000000000000000000042", 42, 31},
    };
    for (const NumberCase& c : cases) {
        const char* text = c.text.data();
        EXPECT_EQ(NumberReader::read(text, c.text.data() + c.text.size()), c.value)
            << testing::PrintToString(c.text);
        EXPECT_EQ(std::size_t(text - c.text.data()), c.nbRead) << testing::PrintToString(c.text);
    }
}

TEST(NumberReader, StopsAtTheEndGiven) {
    const std::string text = "12345";
    const char* at = text.data();
    EXPECT_EQ(NumberReader::read(at, text.data() + 3), 123);
    EXPECT_EQ(at, text.data() + 3);
    const char* empty = text.data();
    EXPECT_EQ(NumberReader::read(empty, text.data()), 0);
}

std::vector<std::string> tokensOf(const std::string& line) {
    LineTokens tokens(line.data(), line.data() + line.size());
    std::vector<std::string> found;
    while (std::optional<std::string_view> token = tokens.next())
        found.emplace_back(*token);
    return found;
}

TEST(LineTokens, SplitsAtSpacesOnly) {
    using Tokens = std::vector<std::string>;
    EXPECT_EQ(tokensOf(""), Tokens{});
    EXPECT_EQ(tokensOf("   "), Tokens{});
    EXPECT_EQ(tokensOf(" r w0 w1\n"), (Tokens{"r", "w0", "w1\n"}));
    EXPECT_EQ(tokensOf(" r w0 \n"), (Tokens{"r", "w0", "\n"}));
    EXPECT_EQ(tokensOf("\n"), (Tokens{"\n"}));
    EXPECT_EQ(tokensOf("  a\tb   c\0d "s), (Tokens{"a\tb", "c\0d"s}));
}

} // namespace
