/*
 * Checks the two number readings and the token splitter against tables of byte strings.
 * NumberReader::read moves the pointer it is given past the bytes it consumes, so both its value
 * and the pointer's final place are checked. readShort is then compared with read on the same
 * digits, which makes the first table the reference for both. LineTokens is drained through one
 * helper that gathers its tokens as strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answer/LineTokens.h"
#include "answer/NumberReader.h"

namespace {

using namespace std::string_literals;

// The text is a std::string because some cases hold a zero byte, which would end a C string early.
struct NumberCase {
    std::string text;
    int32_t value;
    std::size_t nbRead; // bytes consumed: up to the first byte after the digits
};

TEST(NumberReader, ReadsByTheRule) {
    // Values stop at 2147483647 on either side of zero, so -2147483648 reads as -2147483647, yet
    // the digits beyond the limit are still consumed. 18446744073709551617 is 2^64 + 1 and would
    // come out as 1 if a 64-bit sum wrapped. A sign without digits gives 0 but counts as one byte
    // read. The literals with a zero byte are split because \04 would be a single octal escape.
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
        // read advances this copy, so the distance from the start of the text is the number of
        // bytes consumed.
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
    // With begin and end equal the result is 0, although a digit stands at that address.
    const char* empty = text.data();
    EXPECT_EQ(NumberReader::read(empty, text.data()), 0);
}

// The short reading gives what the rule gives for every number of its shape, and where its
// digits end, and refuses every other shape, whatever follows the number.
TEST(NumberReader, ReadsShortNumbersAsTheRuleSays) {
    // The flag marks the short shape: an optional minus, then one to seven digits. Leading zeros
    // count as digits, and a plus or a tab is refused here although read accepts both.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0", true},          {"7", true},          {"-7", true},         {"42", true},
        {"-1234567", true},   {"9999999", true},    {"0000001", true},    {"-0", true},
        {"12345678", false},  {"-12345678", false}, {"", false},          {"-", false},
        {"--5", false},       {"+5", false},        {"x5", false},        {"\t5", false},
        {"-\r", false},       {" 5", false},
    };
    // What may follow: a space, a line end, any byte, bytes that carry or borrow in a word.
    const std::string after[] = {" ", "\n", "\r\n", "x", "-", "/", ":", "\x80", "\xba",
                                 "\xff", std::string(1, '\0'), "\xff" "9", " 12345678"};
    for (const auto& [number, isShort] : cases)
        for (const std::string& follower : after) {
            // readShort is given no end, so the text goes on well past the number. The padding
            // must hold more than seven nines: the empty number followed by "-" would otherwise
            // form a short number itself.
            const std::string text = number + follower + std::string(16, '9');
            uint32_t magnitude = 0;
            bool negative = false;
            const char* got = NumberReader::readShort(text.data(), magnitude, negative);
            if (!isShort) {
                EXPECT_EQ(got, nullptr) << testing::PrintToString(text);
                continue;
            }
            const char* at = text.data();
            const int32_t value = NumberReader::read(at, text.data() + number.size());
            ASSERT_NE(got, nullptr) << testing::PrintToString(text);
            EXPECT_EQ(got, text.data() + number.size()) << testing::PrintToString(text);
            // The sign is reported apart from the magnitude, so "-0" gives magnitude 0 with
            // negative set.
            EXPECT_EQ(negative, number[0] == '-') << testing::PrintToString(text);
            // The magnitude is widened before it is negated, since negating a uint32_t wraps.
            EXPECT_EQ(negative ? -int64_t(magnitude) : int64_t(magnitude), value)
                << testing::PrintToString(text);
        }
}

// Every magnitude of one to seven digits, a few around each power of ten.
TEST(NumberReader, ReadsEveryLengthOfShortNumber) {
    // For power 1000 the magnitudes are 999, 1000, 1001 and 9999. The last power gives 9999999,
    // the largest number of seven digits.
    for (uint32_t power = 1; power <= 1000000; power *= 10)
        for (uint32_t magnitude : {power - 1, power, power + 1, 9 * power + power - 1}) {
            for (const std::string& sign : {""s, "-"s}) {
                const std::string text = sign + std::to_string(magnitude) + " 99999999";
                uint32_t got = 0;
                bool negative = false;
                const char* after = NumberReader::readShort(text.data(), got, negative);
                ASSERT_NE(after, nullptr) << text;
                EXPECT_EQ(got, magnitude) << text;
                EXPECT_EQ(negative, !sign.empty()) << text;
                EXPECT_EQ(*after, ' ') << text;
            }
        }
}

std::vector<std::string> tokensOf(const std::string& line) {
    LineTokens tokens(line.data(), line.data() + line.size());
    std::vector<std::string> found;
    // Only an empty optional ends the loop. Each token is copied into a string, so the result does
    // not depend on the line's lifetime.
    while (std::optional<std::string_view> token = tokens.next())
        found.emplace_back(*token);
    return found;
}

TEST(LineTokens, SplitsAtSpacesOnly) {
    using Tokens = std::vector<std::string>;
    // Runs of spaces yield no empty tokens. A line feed is an ordinary byte: it stays on the token
    // before it, or forms a token of its own after a space.
    EXPECT_EQ(tokensOf(""), Tokens{});
    EXPECT_EQ(tokensOf("   "), Tokens{});
    EXPECT_EQ(tokensOf(" r w0 w1\n"), (Tokens{"r", "w0", "w1\n"}));
    EXPECT_EQ(tokensOf(" r w0 \n"), (Tokens{"r", "w0", "\n"}));
    EXPECT_EQ(tokensOf("\n"), (Tokens{"\n"}));
    EXPECT_EQ(tokensOf("  a\tb   c\0d "s), (Tokens{"a\tb", "c\0d"s}));
}

} // namespace
