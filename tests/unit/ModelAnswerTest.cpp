// A found model as an answer text, and p0's values read back from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decide/ModelAnswer.h"

namespace {

// Compares the whole text written for small hand-made models, then reads the values of p0 back and
// prefixes lines as comments. The writing and reading tests share this model, so changing it moves
// the expectations of both.
DecidedModel twoWorlds() {
    DecidedModel model;
    model.worlds.push_back({{{0, true}, {2, false}, {5, true}}, {1}});
    model.worlds.push_back({{}, {0, 1}});
    return model;
}

TEST(ModelAnswer, WritesTheModelAsAnAnswer) {
    // A 0 ends a valuation line, so p0 cannot appear there: world 0 lists only -2 and 5.
    EXPECT_EQ(ModelAnswer::text(twoWorlds(), false),
              "s SATISFIABLE\nv 5 2\nv -2 5 0\nv 0\nv r w0 w1\nv r w1 w0\nv r w1 w1\n");
    // The final 0 of the p0 line is no terminator but the second world, which gives p0 no value.
    EXPECT_EQ(ModelAnswer::text(twoWorlds(), true),
              "s SATISFIABLE\nv 5 2\nv -2 5 0\nv 0\nv r w0 w1\nv r w1 w0\nv r w1 w1\n"
              "c p0 1 0\n");
}

TEST(ModelAnswer, DeclaresOneVariableAtLeast) {
    DecidedModel model;
    model.worlds.push_back({{{0, false}}, {}});
    // The only variable is p0, yet the header declares 1; false is written as -1.
    EXPECT_EQ(ModelAnswer::text(model, true), "s SATISFIABLE\nv 1 1\nv 0\nc p0 -1\n");
}

TEST(ModelAnswer, ReadsBackTheValuesOfVariableZero) {
    const std::string text = ModelAnswer::text(twoWorlds(), true);
    EXPECT_EQ(ModelAnswer::readVariableZero(text), (std::vector<int8_t>{1, 0}));
    EXPECT_EQ(ModelAnswer::readVariableZero(ModelAnswer::text(twoWorlds(), false)),
              std::vector<int8_t>{});
}

TEST(ModelAnswer, PutsACommentMarkInFrontOfEveryLine) {
    EXPECT_EQ(ModelAnswer::commented("s SATISFIABLE\nv 1 1\n"), "c s SATISFIABLE\nc v 1 1\n");
    EXPECT_EQ(ModelAnswer::commented(""), "");
}

} // namespace
