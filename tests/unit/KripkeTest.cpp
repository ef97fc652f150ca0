/*
 * Feeds small solution texts to the Kripke reader through readCaught and checks the status, the
 * reported text and the model that results. An accepted solution has no status and reports
 * nothing; the table covers both kinds, and the KripkeModel fixture requires acceptance before a
 * test looks at the model. Value lines are told apart by position: the first is the header with
 * the numbers of variables and worlds, the next ones are valuations, one for each world, and those
 * left are edges. Most texts here therefore have to give every world its line before an edge can
 * be read.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "Kripke.h"
#include "SolutionDescriptor.h"

namespace {

using namespace std::string_literals;
using solution::Outcome;
using solution::readCaught;

// These texts are compared whole, so the blank line that ends the next two is part of what is
// checked.
const std::string notKripke = "ERROR: solution not in Kripke-CNF.\n";
const std::string unsatisfiable = "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n";
const std::string noModel = "UNKNOWN: No model was provided.\n\n";

// Copies the range into a vector so that a comparison covers order and repetitions as well as
// membership.
std::vector<uint32_t> successors(const Kripke& model, uint32_t world) {
    Successors list = model.successorsOf(world);
    return std::vector<uint32_t>(list.begin(), list.end());
}

// Gives each world a valuation line that stores nothing. Without as many of these as the header
// declares worlds, the first edge lines of a text would be taken for valuations.
std::string emptyWorlds(int nbWorlds) {
    std::string lines;
    for (int world = 0; world < nbWorlds; ++world)
        lines += "v 0\n";
    return lines;
}

// A valuation line listing variables 1 to n in order, as solvers write it, without its end.
std::string orderedValuation(int n) {
    // Every third variable is false: for n = 4 the line is "v 1 2 -3 4". The line feed is left out
    // so that a case can append a status text to the same line.
    std::string line = "v";
    for (int variable = 1; variable <= n; ++variable)
        line += (variable % 3 == 0 ? " -" : " ") + std::to_string(variable);
    return line;
}

struct OutcomeCase {
    const char* name;
    std::string input;
    // Empty when the reading was accepted; otherwise the status that the reader ended with.
    std::optional<int> status;
    std::string reported;
};

// What the reader reports and returns; accepted solutions report nothing.
const std::vector<OutcomeCase> outcomeCases = {
    {"empty input", "", 0, notKripke},
    {"only a status line", "s SATISFIABLE\n", std::nullopt, ""},
    {"status line without line feed", "s SATISFIABLE", std::nullopt, ""},
    {"model without status line", "v 1 1\nv 1 0\n", 0, notKripke},
    {"status line after the model", "v 1 1\nv 1 0\nv r w0 w0\ns SATISFIABLE\n", std::nullopt, ""},
    {"status after other text on its line", "solver: s SATISFIABLE here\nv 1 1\n", std::nullopt,
     ""},
    {"status inside a value line", "v 1 1\nv 1 s SATISFIABLE\n", std::nullopt, ""},
    {"status inside a value line after literals in order",
     "v 3 2\nv 1 2 3\nv 1 2 3 s SATISFIABLE\n", std::nullopt, ""},
    {"status glued to a literal", "v 3 1\nv 1 2s SATISFIABLE\n", std::nullopt, ""},
    {"status inside a value line after one with an s", "v 3 3\nv 1 s\nv -2 3s\nv 2 s SATISFIABLE\n",
     std::nullopt, ""},
    {"value lines with an s but no status", "v 3 2\nv 1 s\nv -2 3s SATIS FIABLE\n", 0, notKripke},
    {"status only in a comment", "c s SATISFIABLE\nv 1 1\n", 0, notKripke},
    {"status text split by a line feed", "s SATIS\nFIABLE\n", 0, notKripke},
    {"lower case status", "s satisfiable\n", 0, notKripke},
    {"unsatisfiable", "s UNSATISFIABLE\n", 0, unsatisfiable},
    {"unsatisfiable in a comment", "c s UNSATISFIABLE\ns SATISFIABLE\n", std::nullopt, ""},
    {"unsatisfiable after the whole model",
     "s SATISFIABLE\nv 1 1\nv 1 0\nv r w0 w0\nx s UNSATISFIABLE\n", 0, unsatisfiable},
    {"unsatisfiable inside a value line", "s SATISFIABLE\nv 1 1\nv 1 s UNSATISFIABLE 0\n", 0,
     unsatisfiable},
    {"unsatisfiable beside satisfiable", "s SATISFIABLE s UNSATISFIABLE\n", 0, unsatisfiable},
    {"unsatisfiable on the header line", "v 1 1 s UNSATISFIABLE\n", 0, unsatisfiable},
    {"satisfiable after a long valuation",
     "v 90 1\n" + orderedValuation(90) + " s SATISFIABLE\n", std::nullopt, ""},
    {"satisfiable glued to a long valuation",
     "v 90 1\n" + orderedValuation(80) + "s SATISFIABLE 0\n", std::nullopt, ""},
    {"unsatisfiable after a long valuation",
     "s SATISFIABLE\nv 90 1\n" + orderedValuation(90) + " s UNSATISFIABLE", 0, unsatisfiable},
    {"unsatisfiable inside a long valuation",
     "s SATISFIABLE\nv 90 1\n" + orderedValuation(40) + " xs UNSATISFIABLE" +
         orderedValuation(90).substr(1) + "\n",
     0, unsatisfiable},
    {"unsatisfiable without line feed", "s SATISFIABLE\ns UNSATISFIABLE", 0, unsatisfiable},
    {"header with zero variables", "v 0 1\ns SATISFIABLE\n", 0, noModel},
    {"header with zero worlds", "s SATISFIABLE\nv 1 0\n", 0, noModel},
    {"header with negative variables", "s SATISFIABLE\nv -1 1\n", 0, noModel},
    {"header with negative worlds", "s SATISFIABLE\nv 2 -1\n", 0, noModel},
    {"header with one number", "s SATISFIABLE\nv 3\n", 0, noModel},
    {"header with one number and a space", "s SATISFIABLE\nv 3 \n", 0, noModel},
    {"header without token", "s SATISFIABLE\nv\n", 0, noModel},
    {"header without token nor line feed", "s SATISFIABLE\nv", 0, noModel},
    {"header token without digits", "s SATISFIABLE\nv x 1\n", 0, noModel},
    {"header glued to its v", "s SATISFIABLE\nvv 1 1\n", 0, noModel},
    {"header tab is not a separator", "s SATISFIABLE\nv 1\t1\n", 0, noModel},
    {"no model is told at the header", "v 0 0\ns UNSATISFIABLE\n", 0, noModel},
    {"no model before any status line", "v 0 1\n", 0, noModel},
    {"status line with a NUL after it", "s SATISFIABLE\0\n"s, std::nullopt, ""},
    {"status text cut by a NUL", "s SATIS\0FIABLE\n"s, 0, notKripke},
    {"NUL before the status text", "\0s SATISFIABLE\n"s, std::nullopt, ""},
};

TEST(KripkeReader, ReportsTheOutcomeOfEachSolution) {
    for (const OutcomeCase& c : outcomeCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh model, so nothing read by one case can change the next.
        Kripke model;
        Outcome outcome = readCaught(model, c.input);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.reported, c.reported);
        // What is reported is caught apart from the two streams, so even a rejected solution must
        // leave both of them empty.
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(KripkeReader, AcceptsAStatusLineAloneWithoutWorlds) {
    Kripke model;
    Outcome outcome = readCaught(model, "s SATISFIABLE\n");
    ASSERT_EQ(outcome.status, std::nullopt);
    EXPECT_EQ(model.nbVariables, 0u);
    EXPECT_EQ(model.nbWorlds, 0u);
    // With no world at all, every query still has an answer: no value, no successor, not shared.
    EXPECT_FALSE(model.hasWorld(0));
    EXPECT_EQ(model.valueOf(0, 1), 0);
    EXPECT_TRUE(successors(model, 0).empty());
    EXPECT_FALSE(model.isShared(0));
}

TEST(KripkeReader, ReportsUnavailableInputOnStandardError) {
    Kripke model;
    Outcome outcome = readCaught(model, -1);
    // The status differs from the 0 of a rejected solution, so a caller can tell missing input
    // from bad input.
    EXPECT_EQ(outcome.status, -2);
    EXPECT_EQ(outcome.reported, "");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "Problem with the solution file !\n");
}

// A read that fails ends the reading with its reason, whatever the lines before it said, unless
// one of them ended the reading first.
TEST(KripkeReader, ReportsADescriptorThatFailsToRead) {
    // On Linux a directory opens for reading, but read() on it fails with EISDIR, which gives a
    // reliable read error without a faulty device.
    int directory = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    Kripke model;
    Outcome outcome = readCaught(model, directory);
    close(directory);
    EXPECT_EQ(outcome.status, Kripke::unreadableStatus);
    EXPECT_EQ(model.outcome, Kripke::Outcome::unreadable);
    EXPECT_EQ(model.readError, EISDIR);
    EXPECT_EQ(outcome.reported, "");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "modalcheck: cannot read the solution: Is a directory\n");
}

TEST(KripkeReader, LeavesAnUnsatisfiabilityClaimUnreportedWhenAsked) {
    Kripke model;
    // Only the message is switched off: the reading still ends at the claim with status 0, and the
    // outcome field tells the caller why.
    model.reportsUnsatisfiable = false;
    Outcome outcome = readCaught(model, "c x\ns UNSATISFIABLE\nv 1 1\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(model.outcome, Kripke::Outcome::unsatisfiable);
    EXPECT_EQ(outcome.reported, "");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
}

// A fixture that reads a solution that must be accepted.
class KripkeModel : public testing::Test {
  protected:
    Kripke model;

    // A failed ASSERT leaves only this function, not the test that called it. The test is marked
    // as failed, but its later checks still run on whatever model was read.
    void read(const std::string& text) {
        Outcome outcome = readCaught(model, text);
        ASSERT_EQ(outcome.status, std::nullopt) << outcome.reported;
        ASSERT_EQ(outcome.reported, "");
        ASSERT_EQ(outcome.out, "");
    }
};

TEST_F(KripkeModel, HeaderGivesTheCountsAndIgnoresFurtherNumbers) {
    // Only the first two numbers count, here 3 variables and 2 worlds; what follows them, even a
    // token that is no number, does no harm.
    read("s SATISFIABLE\nv 3 2 7 8 9 10 11 12 -4 x\n");
    EXPECT_EQ(model.nbVariables, 3u);
    EXPECT_EQ(model.nbWorlds, 2u);
    EXPECT_TRUE(model.hasWorld(0));
    EXPECT_TRUE(model.hasWorld(1));
    EXPECT_FALSE(model.hasWorld(2));
}

TEST_F(KripkeModel, HeaderIsTheFirstValueLineWhereverTheStatusIs) {
    read("c comment\nx other text\nv 2 3\ns SATISFIABLE\nv 1 0\n");
    EXPECT_EQ(model.nbVariables, 2u);
    // The world count is 3 from "v 2 3", although that line stands before the status; "v 1 0" is
    // then world 0's valuation.
    EXPECT_EQ(model.nbWorlds, 3u);
    EXPECT_EQ(model.valueOf(0, 1), 1);
}

TEST_F(KripkeModel, ValuationLinesGiveWorldsInOrder) {
    // Only lines that start with v move on to the next world, so the comment and the unknown line
    // between them leave "v -1 0" to world 1 and "v 2 0" to world 2.
    read("s SATISFIABLE\nv 2 3\nv 1 -2 0\nc between\nv -1 0\nx not a value line\nv 2 0\n");
    EXPECT_EQ(model.valueOf(0, 1), 1);
    EXPECT_EQ(model.valueOf(0, 2), -1);
    EXPECT_EQ(model.valueOf(1, 1), -1);
    EXPECT_EQ(model.valueOf(1, 2), 0);
    EXPECT_EQ(model.valueOf(2, 1), 0);
    EXPECT_EQ(model.valueOf(2, 2), 1);
}

TEST_F(KripkeModel, VariablesOutsideTheValuationHaveNoValue) {
    read("s SATISFIABLE\nv 2 1\nv 1 -2 0\n");
    EXPECT_EQ(model.valueOf(0, 0), 0);
    EXPECT_EQ(model.valueOf(0, -1), 0);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. Its
    // negation would overflow, so a lookup that negates the variable first would go wrong here.
    EXPECT_EQ(model.valueOf(0, -2147483647 - 1), 0);
    EXPECT_EQ(model.valueOf(0, 3), 0);
    EXPECT_EQ(model.valueOf(0, 2147483647), 0);
    EXPECT_EQ(model.valueOf(1, 1), 0); // not a world of the model
}

TEST_F(KripkeModel, LiteralBeyondTheDeclaredVariablesGrowsTheValuation) {
    read("s SATISFIABLE\nv 3 2\nv -5 0\n");
    // Variable 5 is stored although the header declares 3. Variable 4, passed over by the growth,
    // must read as unset, and so must both in world 1, which has no line.
    EXPECT_EQ(model.valueOf(0, 5), -1);
    EXPECT_EQ(model.valueOf(1, 5), 0);
    EXPECT_EQ(model.valueOf(0, 4), 0);
    EXPECT_EQ(model.valueOf(1, 4), 0);
}

TEST_F(KripkeModel, LaterLiteralOfAVariableWins) {
    // Variable 1 ends negative, variable 2 positive, and variable 3, set three times, keeps its
    // last sign.
    read("s SATISFIABLE\nv 3 1\nv 1 -1 -2 2 3 -3 3 0\n");
    EXPECT_EQ(model.valueOf(0, 1), -1);
    EXPECT_EQ(model.valueOf(0, 2), 1);
    EXPECT_EQ(model.valueOf(0, 3), 1);
}

TEST_F(KripkeModel, ZerosAndTokensWithoutDigitsStoreNothing) {
    // A 0 does not end the line: the 2 that comes after several zeros is still stored.
    read("s SATISFIABLE\nv 3 1\nv 0 x -0 - + 2 0 0\n");
    for (int32_t variable = 1; variable <= 3; ++variable)
        EXPECT_EQ(model.valueOf(0, variable), variable == 2 ? 1 : 0) << variable;
}

TEST_F(KripkeModel, TokenSeparatorsAreSpacesOnly) {
    // "1\t2" is a single token whose number stops at the tab, so 2 is lost; in the same way
    // "-3\v4" gives -3 and loses 4.
    read("s SATISFIABLE\nv 4 1\nv   1\t2   -3\v4\r\n");
    EXPECT_EQ(model.valueOf(0, 1), 1);
    EXPECT_EQ(model.valueOf(0, 2), 0);
    EXPECT_EQ(model.valueOf(0, 3), -1);
    EXPECT_EQ(model.valueOf(0, 4), 0);
}

TEST_F(KripkeModel, LeadingWhiteSpaceOfATokenIsSkipped) {
    // White space is skipped only at the start of a token, before the number; once digits have
    // begun, it ends the number instead.
    read("s SATISFIABLE\nv 3 1\nv \t1 \r-2 \v\f3\n");
    EXPECT_EQ(model.valueOf(0, 1), 1);
    EXPECT_EQ(model.valueOf(0, 2), -1);
    EXPECT_EQ(model.valueOf(0, 3), 1);
}

TEST_F(KripkeModel, NulByteEndsANumberInsideItsToken) {
    // The literal is split after \0 because "\05" would be one octal escape, and the s suffix
    // keeps the NUL bytes that a plain C string would stop at. The token "2\05" reads as 2, and -3
    // after it shows that the NUL ends the number, not the line.
    read("s SATISFIABLE\nv 5 1\nv 1 2\0"
         "5 -3\0\n"s);
    EXPECT_EQ(model.valueOf(0, 1), 1);
    EXPECT_EQ(model.valueOf(0, 2), 1);
    EXPECT_EQ(model.valueOf(0, 5), 0);
    EXPECT_EQ(model.valueOf(0, 3), -1);
}

TEST_F(KripkeModel, CarriageReturnsBelongToTheLastToken) {
    // The carriage return stops the number in "w1\r\n" and so changes nothing. After "w0 " it
    // forms a token of its own, which comes after both ends and is ignored.
    read("s SATISFIABLE\r\nv 1 2\r\nv -1 0\r\nv 1 0\r\nv r w0 w1\r\nv r w1 w0 \r\n");
    EXPECT_EQ(model.nbWorlds, 2u);
    EXPECT_EQ(model.valueOf(0, 1), -1);
    EXPECT_EQ(model.valueOf(1, 1), 1);
    EXPECT_EQ(successors(model, 0), (std::vector<uint32_t>{1}));
    EXPECT_EQ(successors(model, 1), (std::vector<uint32_t>{0}));
}

TEST_F(KripkeModel, WorldsWithoutValuationLineHaveNoValuesNorEdges) {
    read("s SATISFIABLE\nv 2 4\nv 1 2 0\n");
    // The header alone decides which worlds exist: worlds 1 to 3 are there without a line of their
    // own.
    EXPECT_TRUE(model.hasWorld(3));
    for (uint32_t world = 1; world < 4; ++world) {
        EXPECT_EQ(model.valueOf(world, 1), 0);
        EXPECT_TRUE(successors(model, world).empty());
    }
}

TEST_F(KripkeModel, ValueLineOfManyLiteralsIsStoredWhole) {
    const int32_t nbLiterals = 300000;
    std::string line = "v";
    for (int32_t variable = 1; variable <= nbLiterals; ++variable)
        line += (variable % 3 == 0 ? " -" : " ") + std::to_string(variable);
    // The short lines after the long one check that the reader finds its place again: variable 7
    // belongs to world 1, and the edge is read as an edge.
    read("s SATISFIABLE\nv 300000 2\n" + line + " 0\nv 7 0\nv r w0 w1\n");
    // Guards the test's own input: the line must stay this long for the test to mean anything. It
    // has about 2.09 million characters, against the 999990 asked for.
    ASSERT_GT(line.size(), 10 * 99999u);
    // Mismatches are counted so that a failure prints one number instead of up to 300000 messages.
    int32_t nbWrong = 0;
    for (int32_t variable = 1; variable <= nbLiterals; ++variable)
        nbWrong += model.valueOf(0, variable) != (variable % 3 == 0 ? -1 : 1);
    EXPECT_EQ(nbWrong, 0);
    EXPECT_EQ(model.valueOf(1, 7), 1);
    EXPECT_EQ(model.valueOf(1, 8), 0);
    EXPECT_EQ(successors(model, 0), (std::vector<uint32_t>{1}));
}

TEST_F(KripkeModel, NumbersAreClampedToThirtyTwoBits) {
    read("s SATISFIABLE\nv 99999999999999999999999 3\nv -99999999999999999999999 0\n"
         "v 2147483647 2147483646 0\nv 2147483648 -18446744073709551617 0\n");
    EXPECT_EQ(model.nbVariables, 2147483647u);
    // The negative number is far below the range and still lands on variable 2147483647, the same
    // place as the largest positive one.
    EXPECT_EQ(model.valueOf(0, 2147483647), -1);
    EXPECT_EQ(model.valueOf(0, 2147483646), 0);
    EXPECT_EQ(model.valueOf(1, 2147483647), 1);
    EXPECT_EQ(model.valueOf(1, 2147483646), 1);
    EXPECT_EQ(model.valueOf(1, 1), 0);
    // 2147483648 is clamped to 2147483647 and sets it true, then the last literal is clamped to
    // the same variable and makes it false. Wrapped to 64 bits, that literal would have been -1
    // and named variable 1.
    EXPECT_EQ(model.valueOf(2, 2147483647), -1);
}

TEST_F(KripkeModel, HugeDeclaredWorldCountNeedsNoSpaceOfItsOwn) {
    read("s SATISFIABLE\nv 2 2000000000\nv 1 -2 0\nv 2 0\nv r w1 w0\n");
    EXPECT_EQ(model.nbWorlds, 2000000000u);
    // Worlds are numbered from 0, so 1999999999 is the last one and 2000000000 is already outside.
    EXPECT_TRUE(model.hasWorld(1999999999));
    EXPECT_FALSE(model.hasWorld(2000000000));
    EXPECT_EQ(model.valueOf(0, 2), -1);
    EXPECT_EQ(model.valueOf(1, 2), 1);
    EXPECT_EQ(model.valueOf(1999999999, 1), 0);
    EXPECT_TRUE(successors(model, 1).empty()); // its line is world 2's valuation
    EXPECT_TRUE(successors(model, 1999999999).empty());
}

TEST_F(KripkeModel, EdgeEndsLoseTheirFirstCharacter) {
    read("s SATISFIABLE\nv 1 20\n" + emptyWorlds(20) +
         "v r w0 w1\nv r 12 13\nv r xx5 -7\nv r1 #3 \t4 ignored tokens\n");
    // Whatever the first character is, it is dropped: "12 13" is the edge 2 -> 3, and "-7" loses
    // its sign, which gives 0 -> 7.
    EXPECT_EQ(successors(model, 0), (std::vector<uint32_t>{1, 7})); // "x5" reads as 0
    EXPECT_EQ(successors(model, 2), (std::vector<uint32_t>{3}));
    // The first token of an edge line need not be "r", and a token's leading tab is the character
    // dropped: "r1 #3 \t4" is the edge 3 -> 4.
    EXPECT_EQ(successors(model, 3), (std::vector<uint32_t>{4}));
    EXPECT_TRUE(successors(model, 12).empty());
    EXPECT_TRUE(successors(model, 5).empty());
}

TEST_F(KripkeModel, MissingEdgeEndsKeepTheLastOnes) {
    read("s SATISFIABLE\nv 1 4\n" + emptyWorlds(4) +
         "v\n"         // 0 -> 0 before any edge line
         "v r w2 w3\n" // 2 -> 3
         "v r w1\n"    // 1 -> 3, the target kept
         "v r\n"       // 1 -> 3 again
         "v r w2 \n"); // the token "\n" reads as 0: 2 -> 0
    // Both ends start at 0 and carry over from one edge line to the next, so a bare "v" before any
    // edge makes a loop on world 0.
    EXPECT_EQ(successors(model, 0), (std::vector<uint32_t>{0}));
    EXPECT_EQ(successors(model, 1), (std::vector<uint32_t>{3, 3}));
    EXPECT_EQ(successors(model, 2), (std::vector<uint32_t>{3, 0}));
    EXPECT_TRUE(successors(model, 3).empty());
}

TEST_F(KripkeModel, SuccessorsKeepEdgeOrderAndRepetitions) {
    read("s SATISFIABLE\nv 1 4\n" + emptyWorlds(4) +
         "v r w0 w2\nv r w1 w3\nv r w0 w1\nv r w0 w2\nv r w3 w3\nv r w1 w0\n");
    // An edge given twice is listed twice, and the targets are not sorted: world 0 keeps 2, 1, 2
    // although edges of other worlds come in between.
    EXPECT_EQ(successors(model, 0), (std::vector<uint32_t>{2, 1, 2}));
    EXPECT_EQ(successors(model, 1), (std::vector<uint32_t>{3, 0}));
    EXPECT_TRUE(successors(model, 2).empty());
    EXPECT_EQ(successors(model, 3), (std::vector<uint32_t>{3}));
}

TEST_F(KripkeModel, EdgesLeavingTheModelAreDroppedAndEdgesIntoItKept) {
    read("s SATISFIABLE\nv 1 2\n" + emptyWorlds(2) +
         "v r w0 w-1\nv r w-1 w0\nv r w2 w1\nv r w1 w5\nv r w4294967295 w1\nv r w0 w1\n");
    // The target -1 becomes 4294967295 as an unsigned number. It stays in the list although no
    // such world exists, so a caller that follows edges has to ask hasWorld.
    EXPECT_EQ(successors(model, 0), (std::vector<uint32_t>{4294967295u, 1}));
    EXPECT_EQ(successors(model, 1), (std::vector<uint32_t>{5}));
    EXPECT_TRUE(successors(model, 2).empty());
    // The edge "w-1 w0" was dropped because its source is not a world, although the same number is
    // kept as a target.
    EXPECT_TRUE(successors(model, 4294967295u).empty());
    EXPECT_FALSE(model.hasWorld(4294967295u));
    EXPECT_FALSE(model.isShared(0)); // the edge from -1 can never be followed
    // Three edges name world 1 as target, but only the one from world 0 starts inside the model
    // and is counted.
    EXPECT_FALSE(model.isShared(1)); // nor those from 2 and from 2147483647
}

TEST_F(KripkeModel, SharedWorldsAreTargetsOfTwoEdgesOrMore) {
    read("s SATISFIABLE\nv 1 5\n" + emptyWorlds(5) +
         "v r w0 w1\nv r w0 w2\nv r w1 w3\nv r w2 w3\nv r w0 w4\nv r w0 w4\n"
         "v r w1 w-1\nv r w2 w-1\nv r w3 w-2\n");
    EXPECT_FALSE(model.isShared(0));
    EXPECT_FALSE(model.isShared(1));
    EXPECT_FALSE(model.isShared(2));
    EXPECT_TRUE(model.isShared(3)); // from two worlds
    EXPECT_TRUE(model.isShared(4)); // one edge given twice
    // Sharing is counted for targets outside the model too: two edges lead to -1, and only one to
    // -2, which is 4294967294.
    EXPECT_TRUE(model.isShared(4294967295u));
    EXPECT_FALSE(model.isShared(4294967294u));
    EXPECT_FALSE(model.isShared(7));
}

TEST_F(KripkeModel, EdgeLinesComeOnlyAfterEveryWorldHasItsLine) {
    read("s SATISFIABLE\nv 1 3\nv 0\nv r w0 w1\nv 1 0\nv r w0 w2\n");
    // None of "r", "w0" and "w1" starts with a number, so taking the line as a valuation stores
    // nothing and world 2 still gets the next line.
    EXPECT_EQ(model.valueOf(1, 1), 0); // "v r w0 w1" is world 1's valuation line
    EXPECT_EQ(model.valueOf(2, 1), 1);
    EXPECT_EQ(successors(model, 0), (std::vector<uint32_t>{2}));
}

TEST_F(KripkeModel, VariableZeroTakesTheValuesTheCallerGives) {
    read("s SATISFIABLE\nv 1 3\nv 1 0\nv -1 0\nv 0\n");
    EXPECT_EQ(model.valueOf(0, 0), 0);
    // One value for each world, in order. World 2 is beyond the two given and stays without a
    // value, as does world 7, which is not in the model.
    model.variableZero = {-1, 1};
    EXPECT_EQ(model.valueOf(0, 0), -1);
    EXPECT_EQ(model.valueOf(1, 0), 1);
    EXPECT_EQ(model.valueOf(2, 0), 0);
    EXPECT_EQ(model.valueOf(7, 0), 0);
    // The values given for variable 0 leave the variables that were read as they were.
    EXPECT_EQ(model.valueOf(1, 1), -1);
}

// A caller that evaluates on a closure of the relation puts it in place of the one read; the
// worlds and their values stay, and the worlds the new edges share are found.
TEST_F(KripkeModel, ARelationGivenReplacesTheOneRead) {
    read("s SATISFIABLE\nv 1 3\n" + emptyWorlds(3) + "v r w0 w1\nv r w1 w2\n");
    EXPECT_FALSE(model.hasSharedWorld());
    // One list of targets for each world, by its number. Worlds 1 and 2 are each reached from both
    // lists and become shared, a world's edge to itself counting like any other; 0 and 7 are
    // reached once.
    model.replaceRelation({{1, 2, 0}, {2, 1, 7}});
    EXPECT_EQ(successors(model, 0), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(successors(model, 1), (std::vector<uint32_t>{2, 1, 7}));
    EXPECT_TRUE(successors(model, 2).empty()); // beyond the lists given
    EXPECT_TRUE(successors(model, 7).empty()); // beyond the model
    EXPECT_TRUE(model.hasSharedWorld());
    EXPECT_FALSE(model.isShared(0));
    EXPECT_TRUE(model.isShared(1));
    EXPECT_TRUE(model.isShared(2));
    EXPECT_FALSE(model.isShared(7));
    EXPECT_TRUE(model.hasWorld(2));
    EXPECT_FALSE(model.hasWorld(3));
    // Every world now has only its own loop, so none is shared. This holds only if the counts of
    // the earlier relation are dropped and not added to.
    model.replaceRelation({{0}, {1}, {2}, {3}}); // the list beyond the model is left out
    EXPECT_FALSE(model.hasSharedWorld());
    EXPECT_EQ(successors(model, 2), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(successors(model, 3).empty());
    EXPECT_EQ(model.valueOf(1, 1), 0);
}

} // namespace
