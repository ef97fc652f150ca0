#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "ModelText.h"
#include "answer/SolutionInput.h"
#include "answer/ValuationReader.h"

namespace {

// The literals of a valuation line written out from the rule itself, one byte at a time: tokens
// are separated by spaces, a token reads as white space, a sign, then digits, clamped.
std::map<uint32_t, int> literalsByRule(const std::string& text) {
    std::map<uint32_t, int> values;
    for (const std::string& token : model::spaceSeparatedTokens(text)) {
        std::size_t at = 0;
        while (at < token.size() && std::string("\t\n\v\f\r").find(token[at]) != std::string::npos)
            ++at;
        bool negative = at < token.size() && token[at] == '-';
        if (at < token.size() && (token[at] == '-' || token[at] == '+'))
            ++at;
        long double magnitude = 0;
        for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at)
            magnitude = magnitude * 10 + (token[at] - '0');
        uint32_t variable = magnitude > 2147483647.0L ? 2147483647u : uint32_t(magnitude);
        if (variable != 0)
            values[variable] = negative ? -1 : 1;
    }
    return values;
}

std::string randomToken(std::mt19937& random) {
    auto pick = [&](int count) { return int(random() % unsigned(count)); };
    std::string digits;
    int nbDigits = 0;
    switch (pick(10)) {
    case 0:
        nbDigits = 4 + pick(4);
        break;
    case 1:
        nbDigits = 8 + pick(16);
        break;
    default:
        nbDigits = 1 + pick(3);
    }
    for (int i = 0; i < nbDigits; ++i)
        digits += char('0' + pick(10));
    const std::string odd[] = {"\t", "\r", "\v", "\f", std::string(1, '\0'),
                               "x",  "+",  "-",  "--", "\n"};
    switch (pick(12)) {
    case 0:
        return odd[pick(10)] + digits;
    case 1:
        return digits + odd[pick(10)] + digits;
    case 2:
        return std::string(1, '\0') + digits;
    case 3:
        return "0";
    default:
        return (pick(2) == 0 ? "-" : "") + digits;
    }
}

// Reads a line as the solution reader hands it over: ended by its line feed, with readable
// bytes after it (here bytes that would look like more literals, were they read).
void readAsInput(ValuationReader& reader, std::string line, Valuations& valuations) {
    if (line.empty() || line.back() != '\n')
        line += '\n';
    const std::size_t end = line.size() - 1;
    line += std::string(SolutionInput::readableAfter, '7');
    reader.readLine<false>(line.data() + 1, line.data() + end, valuations);
}

void expectSameAsRule(const std::string& line, uint32_t nbExpected) {
    Valuations valuations;
    valuations.expectVariables(nbExpected);
    ValuationReader reader;
    readAsInput(reader, line, valuations);
    std::map<uint32_t, int> expected = literalsByRule(line.substr(1));
    int nbWrong = 0;
    for (const auto& [variable, value] : expected) {
        nbWrong += valuations.valueOf(0, int32_t(variable)) != value;
        if (variable > 1 && expected.count(variable - 1) == 0)
            nbWrong += valuations.valueOf(0, int32_t(variable - 1)) != 0;
    }
    for (int32_t variable = 1; variable <= 5000; ++variable)
        if (expected.count(uint32_t(variable)) == 0)
            nbWrong += valuations.valueOf(0, variable) != 0;
    EXPECT_EQ(nbWrong, 0) << "line: " << testing::PrintToString(line);
}

TEST(ValuationReader, ReadsEveryLineAsTheRuleSays) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string line = "v";
        std::size_t length = random() % 700;
        while (line.size() < length) {
            line += std::string(1 + random() % (random() % 8 == 0 ? 4 : 1), ' ');
            line += randomToken(random);
        }
        switch (random() % 3) {
        case 0:
            line += "\n";
            break;
        case 1:
            line += " \n";
            break;
        default:
            break; // the last line of the input
        }
        expectSameAsRule(line, random() % 2 == 0 ? 100 : 0);
    }
}

// Where a token starts relative to the blocks of 64 bytes, and where the line ends, matters.
TEST(ValuationReader, ReadsTokensAtEveryPlaceOfABlock) {
    for (std::size_t padding = 0; padding < 140; ++padding) {
        for (const char* token : {"-1234567", "12345678", "-7", "+9", "\t42", "99999999999"}) {
            std::string line = "v" + std::string(padding, ' ') + token + " 3 -2" +
                               std::string(padding % 7, ' ') + "123\n";
            expectSameAsRule(line, 3);
            expectSameAsRule(line.substr(0, line.size() - 1), 3);
        }
    }
}

// A line listing the variables from 1 on in order, as solvers write them, with one fault of
// some kind in a random place: every literal up to the fault is compared, not converted.
std::string orderedLine(std::mt19937& random) {
    auto pick = [&](unsigned count) { return unsigned(random() % count); };
    const unsigned nbLiterals = pick(5) == 0 ? 1 + pick(3000) : 1 + pick(300);
    const unsigned faultAt = pick(3) == 0 ? nbLiterals + 1 : 1 + pick(nbLiterals);
    const std::string faults[] = {"  ", "+", "--", "-", "\t", "x", std::string(1, '\0'),
                                  "0", "9", " - "};
    std::string line = "v";
    for (unsigned variable = 1; variable <= nbLiterals; ++variable) {
        std::string token = std::to_string(variable);
        if (variable == faultAt) {
            switch (pick(5)) {
            case 0: // a digit changed
                token[pick(unsigned(token.size()))] = char('0' + pick(10));
                break;
            case 1: // a digit more or less
                token = pick(2) == 0 ? token + char('0' + pick(10)) : token.substr(1);
                break;
            case 2: // a variable skipped or repeated
                token = std::to_string(variable + pick(3) - 1);
                break;
            default: {
                std::size_t at = pick(unsigned(token.size()) + 1);
                token.insert(at, faults[pick(10)]);
            }
            }
        }
        line += " " + std::string(pick(2) == 0 ? "-" : "") + token;
    }
    switch (pick(4)) {
    case 0:
        return line + " 0\n";
    case 1:
        return line + "\n";
    case 2:
        return line + " 0";
    default:
        return line;
    }
}

TEST(ValuationReader, ComparesOrderedLinesExactly) {
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string line = orderedLine(random);
        const unsigned nbExpected[] = {0, 3, 100, 5000};
        expectSameAsRule(line, nbExpected[random() % 4]);
    }
}

// A line cut at every length: a literal cut short must not be taken for the one expected.
TEST(ValuationReader, ReadsOrderedLinesCutAnywhere) {
    std::string full = "v";
    for (int variable = 1; variable <= 150; ++variable)
        full += (variable % 3 == 0 ? " -" : " ") + std::to_string(variable);
    for (std::size_t length = 1; length <= full.size(); ++length) {
        expectSameAsRule(full.substr(0, length), 150);
        expectSameAsRule(full.substr(0, length) + "\n", 150);
        expectSameAsRule(full.substr(0, length) + "7 0\n", 150);
        expectSameAsRule(full.substr(0, length) + "7 0\r\n", 150);
    }
}

// A sign alone after the last expected variable reads as 0, wherever the line ends.
TEST(ValuationReader, ReadsASignAloneAtTheEndAsNothing) {
    for (int nbLiterals = 1; nbLiterals <= 70; ++nbLiterals) {
        std::string line = "v";
        for (int variable = 1; variable <= nbLiterals; ++variable)
            line += (variable % 2 == 0 ? " -" : " ") + std::to_string(variable);
        for (const char* end : {" -", " -\n", " - ", " -0", " +", " --", " -\r\n"})
            expectSameAsRule(line + end, uint32_t(nbLiterals));
    }
}

// Lines read one after another by one reader, each world checked against the rule: the lines
// after the first are compared with the variables in order as far as earlier lines went.
void expectLinesSameAsRule(const std::vector<std::string>& lines, uint32_t nbExpected) {
    Valuations valuations;
    valuations.expectVariables(nbExpected);
    ValuationReader reader;
    for (const std::string& line : lines)
        readAsInput(reader, line, valuations);
    ASSERT_EQ(valuations.nbStoredWorlds(), lines.size());
    for (std::size_t world = 0; world < lines.size(); ++world) {
        const std::map<uint32_t, int> expected = literalsByRule(lines[world].substr(1));
        int nbWrong = 0;
        for (int32_t variable = 1; variable <= 200; ++variable) {
            const auto found = expected.find(uint32_t(variable));
            nbWrong += valuations.valueOf(world, variable) != (found == expected.end() ? 0 : found->second);
        }
        EXPECT_EQ(nbWrong, 0) << "line: " << testing::PrintToString(lines[world]);
    }
}

// Where a line leaves the order of the variables, and whether it comes back to it.
TEST(ValuationReader, ReadsLinesThatLeaveTheOrderAnywhere) {
    const char* const inOrder = "v 1 -2 3 -4 5 -6 7 -8 9 -10 11 -12 0\n";
    const std::vector<std::string> lines = {
        "v 1 2 4 3 5 6 0\n",        // leaves the order, then comes back to it
        "v 2 3 4 5 0\n",            // a gap at the first literal
        "v -1 2 4 4 -4 3 -3 0\n",   // repeated variables after a gap
        "v 1 1 -1 2 -2 3 0\n",      // repeated variables in order
        "v 1 2 3 5 6 7 8 9 10 11 12 13 14 0\r\n", // a gap, then beyond the text
        "v 1 2 3 4 5 6 7 8 9 10 11 12\n",           // no closing 0
        "v 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n", // beyond the text, in order
        "v 1 2 3 12 11 10 9 0 8 7 6 5 4\n",         // a 0 within the line
        "v 12 1 2 3 4 5 6 7 8 9 10 11 0\n",
        "v 1 2 3 -4 -00005 6 0\n",  // leading zeros where the next variable is expected
        "v 1 2 3 40 5 6 0\n",       // a digit more
        "v 1 2 3 4 5 6 7 8 9 1 11 0\n", // a digit less
        "v 1 -2 3 -4 5\n",          // shorter than the text
    };
    for (const std::string& line : lines) {
        expectLinesSameAsRule({inOrder, line, inOrder, line, line}, 20);
        expectLinesSameAsRule({line, line, inOrder, line}, 200);
    }
    expectLinesSameAsRule(lines, 20);
}

// A line told in order gives as many variables a value as it has literals, which the strict
// check then takes without counting them; lines read one after another, so that the later
// ones are compared with the variables in order.
TEST(ValuationReader, TellsALineInOrderOnlyWhenItsLiteralsAreDistinct) {
    std::mt19937 random(53);
    const std::vector<std::string> lines = {
        "v 1 -2 3 -4 5 -6 7 -8 9 -10 11 -12 0\n", "v 1 2 4 3 5 6 0\n", "v 2 3 4 5 0\n",
        "v 1 1 -1 2 -2 3 0\n", "v 1 2 3 12 11 10 9 0 8 7 6 5 4\n", "v 1 2 3 0 4 0\n",
        "v 1 2 3 -4 -00005 6 0\n", "v 1 2 3 4 5 6 7 8 9 1 11 0\n", "v 0\n", "v 1 2 3 -0\n",
        "v 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n", "v 1 -2 3 -4 5\n"};
    int nbInOrder = 0;
    for (int round = 0; round < 400; ++round) {
        Valuations valuations;
        valuations.expectVariables(round % 2 == 0 ? 20 : 200);
        ValuationReader reader;
        std::vector<std::string> read;
        for (int nbLines = 0; nbLines < 6; ++nbLines) {
            std::string line = lines[random() % lines.size()];
            if (random() % 3 == 0) {
                line = "v";
                for (unsigned variable = 1, n = random() % 40; variable <= n; ++variable)
                    line += (random() % 2 == 0 ? " -" : " ") + std::to_string(variable);
                line += random() % 4 == 0 ? " " + std::to_string(1 + random() % 40) + " 0\n"
                                           : " 0\n";
            }
            const std::size_t end = line.size() - 1;
            std::string input = line + std::string(SolutionInput::readableAfter, '7');
            AnswerLine::Literals literals;
            reader.readLine<true>(input.data() + 1, input.data() + end, valuations, &literals);
            const std::size_t world = valuations.nbStoredWorlds() - 1;
            if (literals.inOrder) {
                ++nbInOrder;
                EXPECT_EQ(literals.nbLiterals, literalsByRule(line.substr(1)).size()) << line;
                EXPECT_EQ(literals.nbLiterals, valuations.nbValuesOf(world)) << line;
            }
            if (line == lines[0]) {
                EXPECT_TRUE(literals.inOrder);
            }
        }
    }
    EXPECT_GT(nbInOrder, 300);
}

TEST(ValuationReader, ReadsAnEmptyLine) {
    for (const char* line : {"v", "v\n", "v \n", "v    "}) {
        Valuations valuations;
        ValuationReader reader;
        readAsInput(reader, line, valuations);
        EXPECT_EQ(valuations.nbStoredWorlds(), 1u);
        EXPECT_EQ(valuations.valueOf(0, 1), 0);
    }
}

} // namespace
