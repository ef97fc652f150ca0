// Edge lines of every shape read exactly as the rule says, whether or not they take the
// reader's shortcut for the usual " r wSOURCE wTARGET" line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "Kripke.h"
#include "ModelText.h"
#include "SolutionDescriptor.h"

namespace {

// The number rule on a token without its first byte.
uint32_t endByRule(const std::string& token) {
    // The first byte is skipped whatever it is, so "w12" and "912" both give 12, and a token of
    // one byte gives 0.
    std::size_t at = 1;
    while (at < token.size() && std::string("\t\n\v\f\r").find(token[at]) != std::string::npos)
        ++at;
    bool negative = at < token.size() && token[at] == '-';
    // At most one sign is taken: "w-5" gives -5, but "w-+5" stops at the plus and gives 0.
    if (at < token.size() && (token[at] == '-' || token[at] == '+'))
        ++at;
    long double magnitude = 0;
    for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at)
        magnitude = magnitude * 10 + (token[at] - '0');
    // The magnitude is clamped before the sign is applied, so 4000000000 gives 2147483647, while
    // -3 wraps to 4294967293 as an unsigned world.
    int64_t value = magnitude > 2147483647.0L ? 2147483647 : int64_t(magnitude);
    return uint32_t(int32_t(negative ? -value : value));
}

// A space as the first byte sets the number apart as its own token, which then loses its first
// digit: " 34" reads as 4.
std::string randomEnd(std::mt19937& random) {
    const std::string firsts[] = {"w", "x", "1", "-", " ", "\t", "s"};
    const std::string tails[] = {"", "", "\r", "x", "\t", std::string(1, '\0'), "x34", "+5"};
    // About three draws in four stay below 8, so that many ends name one of the eight worlds.
    std::string number = std::to_string(random() % (random() % 4 == 0 ? 4000000000u : 8u));
    if (random() % 8 == 0)
        number = "-" + number;
    if (random() % 16 == 0)
        number = "99999999999999";
    return firsts[random() % 7] + number + tails[random() % 8];
}

TEST(EdgeLines, ReadAsTheRuleSaysWhateverTheirShape) {
    std::mt19937 random(11);
    const uint32_t nbWorlds = 8;
    for (int round = 0; round < 300; ++round) {
        std::string text = "s SATISFIABLE\nv 1 8\n";
        for (uint32_t world = 0; world < nbWorlds; ++world)
            text += "v 0\n";
        std::vector<std::vector<uint32_t>> expected(nbWorlds);
        // Both ends outlive the line. After "v r w2 w3", the line "v r w5" gives the edge 5 to 3,
        // and a bare "v r" repeats the last edge.
        uint32_t source = 0, target = 0;
        for (int edge = 0; edge < 20; ++edge) {
            const char* firstTokens[] = {"r", "r", "q", "rq", "rw12", "-"};
            std::string line = std::string("v ") + firstTokens[random() % 6];
            int nbEnds = int(random() % 4);
            for (int i = 0; i < nbEnds; ++i)
                line += std::string(random() % 5 == 0 ? 2 : 1, ' ') + randomEnd(random);
            const char* lineEnds[] = {"\n", "\n", " \n", "\r\n"};
            line += lineEnds[random() % 4];
            if (line.find("s ") != std::string::npos)
                continue; // a status test would end or change the reading
            // The first token is not looked at, so "q" or "rw12" makes an edge just as "r" does;
            // the ends are the second and third tokens.
            std::vector<std::string> tokens = model::spaceSeparatedTokens(line, 1);
            if (tokens.size() >= 2) {
                source = endByRule(tokens[1]);
                if (tokens.size() >= 3)
                    target = endByRule(tokens[2]);
            }
            // A source outside the eight worlds is left out, as only those worlds are compared
            // below, but a target is kept whatever its value.
            if (source < nbWorlds)
                expected[source].push_back(target);
            text += line;
        }
        Kripke model;
        int fd = solution::descriptorOf(text);
        ASSERT_FALSE(model.parseSolutionFile(fd).has_value());
        close(fd);
        for (uint32_t world = 0; world < nbWorlds; ++world) {
            Successors successors = model.successorsOf(world);
            EXPECT_EQ(std::vector<uint32_t>(successors.begin(), successors.end()), expected[world])
                << "world " << world << " of " << testing::PrintToString(text);
        }
    }
}

} // namespace
