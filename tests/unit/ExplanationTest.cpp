/*
 * Checks the sentence that Term::getReasonUnchecked makes from the record of a failed check, held
 * in the static fields nodeReason, worldReason and code of Term. Each row of a table holds one
 * record with its exact text, and a single parameterised test stores the row, reads the sentence
 * and checks that the record is unchanged. As those fields are shared by the whole process, the
 * test sets all three, while the last test relies on the state in which the fixture leaves them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "TreeHelpers.h"

using namespace tree;

namespace {

// One record and its text. Codes 3 to 7 use the world but not the variable, and codes outside 1 to
// 7 use neither.
struct ExplanationCase {
    const char* name;
    int code;
    uint32_t world;
    int variable; // for codes 1 and 2; negative: the literal is negated
    std::string text;
};

// GoogleTest finds this overload by the type of its argument and prints the row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ExplanationCase& row, std::ostream* os) { *os << row.name; }

class ExplanationTest : public TreeFixture,
                        public ::testing::WithParamInterface<ExplanationCase> {};

TEST_P(ExplanationTest, TextOfTheRecord) {
    const ExplanationCase& reason = GetParam();
    // The sign moves from the number to the node: -3 becomes variable 3 with negated set, which is
    // written "~p3".
    PropositionalVariable* literal = p(reason.variable < 0 ? -reason.variable : reason.variable);
    literal->negated = reason.variable < 0;
    Term::nodeReason = literal;
    Term::worldReason = reason.world;
    Term::code = reason.code;
    EXPECT_EQ(Term::getReasonUnchecked(), reason.text);
    EXPECT_EQ(Term::nodeReason, literal); // reading changes nothing
    EXPECT_EQ(Term::worldReason, reason.world);
    EXPECT_EQ(Term::code, reason.code);
}

// Texts are compared character for character, spacing and line feed included. UINT32_MAX as a
// world must come out as 4294967295, so worlds are written unsigned. The lambda turns each row's
// name into a test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Records, ExplanationTest,
    ::testing::Values(
        ExplanationCase{"OppositeValue", 1, 2, 3, "p3is not in w_2but its negation is !\n"},
        ExplanationCase{"OppositeValueNegated", 1, 0, -3,
                        "~p3is not in w_0but its negation is !\n"},
        ExplanationCase{"NoValue", 2, 1, 5, "p5is not in w_1(nor its negation) \n"},
        ExplanationCase{"NoValueNegated", 2, 40, -12, "~p12is not in w_40(nor its negation) \n"},
        ExplanationCase{"NoValueOfVariableZero", 2, 0, 0, "p0is not in w_0(nor its negation) \n"},
        ExplanationCase{"LargestVariable", 1, 7, INT32_MAX,
                        "p2147483647is not in w_7but its negation is !\n"},
        ExplanationCase{"NoWitness", 3, 4, 1,
                        "No World accessible by w_4 contains what we want...\n"},
        ExplanationCase{"OrFalseAndUnknown", 4, 0, 1,
                        "At least one part of an OR is wrong in w_0 and the rest is UNKNOWN...\n"},
        ExplanationCase{"OrAllUnknown", 5, 7, 1,
                        "All the branches of an OR are UNKNOWN in w_7...\n"},
        ExplanationCase{"AndUnknown", 6, 3, 1,
                        "All the branches of an AND are UNKNOWN in w_3...\n"},
        ExplanationCase{"NotAWorld", 7, 9, 1, "w_9 is not a world of the model...\n"},
        ExplanationCase{"LargestWorld", 7, UINT32_MAX, 1,
                        "w_4294967295 is not a world of the model...\n"},
        ExplanationCase{"SeveralDigits", 3, 12, 1,
                        "No World accessible by w_12 contains what we want...\n"},
        ExplanationCase{"SeveralDigitsLiteral", 1, 1000, 1,
                        "p1is not in w_1000but its negation is !\n"},
        ExplanationCase{"NothingRecorded", 0, 5, 1, "\n"},
        ExplanationCase{"CodeAboveTheKnown", 8, 5, 1, "\n"},
        ExplanationCase{"NegativeCode", -1, 5, 1, "\n"}),
    [](const ::testing::TestParamInfo<ExplanationCase>& info) { return info.param.name; });

TEST_F(TreeFixture, EmptyRecordGivesALineFeed) {
    EXPECT_EQ(Term::getReasonUnchecked(), "\n");
}

} // namespace
