/*
 * Checks the three-valued evaluation of formula trees on a Kripke model read from solution text,
 * together with the record it leaves in static members of Term: a code, a node and a world that
 * explain the outcome. Table rows go through Formula twice, without and with reuse of results, and
 * compare the result, the code and the rendered text. A second fixture evaluates a root directly
 * at w_0 and looks at the recorded node itself. Later writes replace earlier ones in the record,
 * so the order of children and of edges in a case is part of what it tests. Chains are annotated
 * once the tree has its final shape and before it is evaluated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/LargeStack.h"
#include "ModelText.h"
#include "TreeHelpers.h"

using namespace tree;
using model::solution;

namespace {

// One table row: a formula, a model, and the result and record expected at w_0.
struct EvaluationCase {
    const char* name;
    // A function rather than a tree, because each of the two passes needs a tree of its own.
    std::function<Term*()> build; // evaluated as built, after the chain annotation
    std::string solution;
    // 0 is false, 1 is true and 2 is unknown.
    int result;
    // 0: nothing recorded; 1: a literal whose opposite holds; 2: a literal left unassigned; 3: a
    // diamond without witness; 4: an OR with false and unknown parts; 5: an OR with unknown parts
    // only; 6: an AND with an unknown part and no false one; 7: a world outside the model.
    int code;
    // Compared whole, so spacing and the final newline count; with code 0 the text is a lone
    // newline.
    std::string explanation;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// messages instead of its raw bytes.
void PrintTo(const EvaluationCase& row, std::ostream* os) { *os << row.name; }

// The row's name becomes part of the test's name, so it must be unique within its suite and made
// of letters, digits and underscores only.
std::string caseName(const ::testing::TestParamInfo<EvaluationCase>& info) {
    return info.param.name;
}

class EvaluationTest : public TreeFixture, public ::testing::WithParamInterface<EvaluationCase> {};

TEST_P(EvaluationTest, ResultAndRecord) {
    const EvaluationCase& check = GetParam();
    Kripke kripke;
    model::read(kripke, check.solution);
    // Both passes share one model and must agree on the result and on the record, not on the
    // result alone.
    for (bool reuse : {false, true}) {
        // The record is static and a true result does not erase it, so each pass starts from a
        // cleared one and sees only what its own evaluation wrote.
        clearRecord();
        Term* root = check.build();
        annotateChains(root);
        Formula::instance->forgetRoot();
        Formula::instance->setRoot(root);
        EXPECT_EQ(Formula::instance->checkFormula(kripke, reuse), check.result)
            << (reuse ? "reusing results" : "afresh");
        EXPECT_EQ(Term::code, check.code) << (reuse ? "reusing results" : "afresh");
        EXPECT_EQ(Term::getReasonUnchecked(), check.explanation)
            << (reuse ? "reusing results" : "afresh");
    }
}

// Texts of codes 1 and 2 for p1 at w_0; rows about another literal or world spell out their own.
const std::string opposite1 = "p1is not in w_0but its negation is !\n";
const std::string unknown1 = "p1is not in w_0(nor its negation) \n";

// A variable with no entry is unknown, not false, and so is its negation. That holds for number 0
// and for numbers far beyond the entries, such as 2147483647 where the valuation is "1 -7". A
// false constant gives 0 but writes no record, which is why result 0 can come with code 0.
INSTANTIATE_TEST_SUITE_P(
    Literals, EvaluationTest,
    ::testing::Values(
        EvaluationCase{"True", [] { return p(1); }, solution({"1"}, {}), 1, 0, "\n"},
        EvaluationCase{"False", [] { return p(1); }, solution({"-1"}, {}), 0, 1, opposite1},
        EvaluationCase{"Unassigned", [] { return p(1); }, solution({"2"}, {}), 2, 2, unknown1},
        EvaluationCase{"NegatedTrue", [] { return negate(p(1)); }, solution({"-1"}, {}), 1, 0,
                       "\n"},
        EvaluationCase{"NegatedFalse", [] { return negate(p(1)); }, solution({"1"}, {}), 0, 1,
                       "~p1is not in w_0but its negation is !\n"},
        EvaluationCase{"NegatedUnassigned", [] { return negate(p(1)); }, solution({""}, {}), 2, 2,
                       "~p1is not in w_0(nor its negation) \n"},
        EvaluationCase{"VariableZero", [] { return new PropositionalVariable("p0"); },
                       solution({"1 2 3"}, {}), 2, 2, "p0is not in w_0(nor its negation) \n"},
        EvaluationCase{"BeyondEveryEntry", [] { return negate(p(2147483647)); },
                       solution({"1 -7"}, {}), 2, 2,
                       "~p2147483647is not in w_0(nor its negation) \n"},
        EvaluationCase{"GrownValuation", [] { return negate(p(5)); }, solution({"-5"}, {}), 1, 0,
                       "\n"},
        EvaluationCase{"FalseConstantRecordsNothing", [] { return constant(false); },
                       solution({"1"}, {}), 0, 0, "\n"},
        EvaluationCase{"TrueConstant", [] { return constant(true); }, solution({"-1"}, {}), 1, 0,
                       "\n"}),
    caseName);

// An OR stops at the first true child and an AND at the first false one, but neither stops at an
// unknown child. When the outcome is unknown, the operation writes its own code over whatever its
// children wrote; when it is true or false, it leaves the children's record alone, even one from a
// child that did not decide the outcome.
INSTANTIATE_TEST_SUITE_P(
    BooleanOperations, EvaluationTest,
    ::testing::Values(
        EvaluationCase{"EmptyDisjunctionIsFalse", [] { return disj({}); }, solution({"1"}, {}), 0,
                       0, "\n"},
        EvaluationCase{"EmptyConjunctionIsTrue", [] { return conj({}); }, solution({"1"}, {}), 1, 0,
                       "\n"},
        EvaluationCase{"OrFalseThenUnknown",
                       [] {
                           // p1 is false and writes code 1, p2 is unknown and writes code 2, then
                           // the OR replaces both with 4.
                           return disj({p(1), p(2)});
                       },
                       solution({"-1"}, {}), 2, 4,
                       "At least one part of an OR is wrong in w_0 and the rest is UNKNOWN...\n"},
        EvaluationCase{"OrUnknownThenFalse",
                       [] {
                           // The same children reversed: code 4 depends on the mix of outcomes,
                           // not on which came first.
                           return disj({p(2), p(1)});
                       },
                       solution({"-1"}, {}), 2, 4,
                       "At least one part of an OR is wrong in w_0 and the rest is UNKNOWN...\n"},
        EvaluationCase{"OrAllUnknown",
                       [] {
                           return disj({p(1), p(2), negate(p(3))});
                       },
                       solution({""}, {}), 2, 5,
                       "All the branches of an OR are UNKNOWN in w_0...\n"},
        EvaluationCase{"OrTrueKeepsTheEarlierRecord",
                       [] {
                           // p1 is false and writes code 1; p2 is true and ends the OR without
                           // clearing it, so a true result comes with code 1.
                           return disj({p(1), p(2)});
                       },
                       solution({"-1 2"}, {}), 1, 1, opposite1},
        EvaluationCase{"OrAllFalseLeavesTheLastChild",
                       [] {
                           // The constant is evaluated last but records nothing, so the text is
                           // that of ~p2, the last child that wrote.
                           return disj({p(1), negate(p(2)), constant(false)});
                       },
                       solution({"-1 2"}, {}), 0, 1, "~p2is not in w_0but its negation is !\n"},
        EvaluationCase{"OrStopsAtTheFirstTrue",
                       [] {
                           // p2 is false here and would have left code 1; code 0 shows that it was
                           // not evaluated.
                           return disj({p(1), p(2), p(3)});
                       },
                       solution({"1 -2"}, {}), 1, 0, "\n"},
        EvaluationCase{"AndTrueAndUnknown",
                       [] {
                           // One true child does not change the code: 6 is used whenever an AND is
                           // unknown, as in the next case where both children are.
                           return conj({p(1), p(2)});
                       },
                       solution({"1"}, {}), 2, 6,
                       "All the branches of an AND are UNKNOWN in w_0...\n"},
        EvaluationCase{"AndAllUnknown",
                       [] {
                           return conj({p(1), p(2)});
                       },
                       solution({""}, {}), 2, 6,
                       "All the branches of an AND are UNKNOWN in w_0...\n"},
        EvaluationCase{"AndUnknownThenFalse",
                       [] {
                           // The unknown p1 does not end the AND: p2 is still evaluated, makes the
                           // result 0 and replaces code 2 with code 1.
                           return conj({p(1), p(2)});
                       },
                       solution({"-2"}, {}), 0, 1, "p2is not in w_0but its negation is !\n"},
        EvaluationCase{"AndStopsAtTheFirstFalse",
                       [] {
                           // p2 is unassigned, so evaluating it would have replaced the record of
                           // p1 with code 2.
                           return conj({p(1), p(2)});
                       },
                       solution({"-1"}, {}), 0, 1, opposite1},
        EvaluationCase{"FalseLeftByAnEarlierUnknown",
                       [] {
                           // p1 is unknown and writes code 2, p2 makes the OR true, and the false
                           // constant makes the AND false without writing. The result is thus 0
                           // while the record still tells of an unknown literal.
                           return conj({disj({p(1), p(2)}), constant(false)});
                       },
                       solution({"2"}, {}), 0, 2, unknown1},
        EvaluationCase{"LastWriteWins",
                       [] {
                           // Three writes in turn: code 1 from p1, code 2 from ~p3, and 6 from the
                           // AND, which stays.
                           return conj({disj({p(1), p(2)}), negate(p(3))});
                       },
                       solution({"-1 2"}, {}), 2, 6,
                       "All the branches of an AND are UNKNOWN in w_0...\n"},
        EvaluationCase{"OuterOrOverwritesInnerAnd",
                       [] {
                           // The inner AND writes 6, p3 writes 1, and the outer OR, with one
                           // unknown and one false part, writes 4 last.
                           return disj({conj({p(1), p(2)}), p(3)});
                       },
                       solution({"1 -3"}, {}), 2, 4,
                       "At least one part of an OR is wrong in w_0 and the rest is UNKNOWN...\n"}),
    caseName);

// A diamond without a witness is unknown, never false, and writes code 3 over its operand's
// record; with a witness it leaves the record of the successors tried before. A box is true
// without successors and, unlike an AND, stops at the first successor that is not true. In
// BoxStopsAtUnknown w_1 is unknown, so the false w_2 is not reached and the result is 2; in
// BoxStopsAtFalse the edge to w_2 comes first and the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Modalities, EvaluationTest,
    ::testing::Values(
        EvaluationCase{"DiamondWithoutSuccessors", [] { return diamond(constant(true)); },
                       solution({"1"}, {}), 2, 3,
                       "No World accessible by w_0 contains what we want...\n"},
        EvaluationCase{"DiamondAllFalse", [] { return diamond(p(1)); },
                       solution({"", "-1", "-1"}, {{0, 1}, {0, 2}}), 2, 3,
                       "No World accessible by w_0 contains what we want...\n"},
        EvaluationCase{"DiamondWitness", [] { return diamond(p(1)); },
                       solution({"", "-1", "1"}, {{0, 1}, {0, 2}}), 1, 1,
                       "p1is not in w_1but its negation is !\n"},
        EvaluationCase{"DiamondOverwritesUnknown", [] { return diamond(p(1)); },
                       solution({"", ""}, {{0, 1}}), 2, 3,
                       "No World accessible by w_0 contains what we want...\n"},
        EvaluationCase{"VacuousBox", [] { return box(constant(false)); }, solution({"1"}, {}), 1, 0,
                       "\n"},
        EvaluationCase{"VacuousBoxBelowAnother", [] { return box(box(p(1))); },
                       solution({"-1", "-1"}, {{0, 1}}), 1, 0, "\n"},
        EvaluationCase{"BoxOverFalseConstant", [] { return box(constant(false)); },
                       solution({"1", "1"}, {{0, 1}}), 0, 0, "\n"},
        EvaluationCase{"BoxStopsAtUnknown", [] { return box(p(1)); },
                       solution({"", "", "-1"}, {{0, 1}, {0, 2}}), 2, 2,
                       "p1is not in w_1(nor its negation) \n"},
        EvaluationCase{"BoxStopsAtFalse", [] { return box(p(1)); },
                       solution({"", "", "-1"}, {{0, 2}, {0, 1}}), 0, 1,
                       "p1is not in w_2but its negation is !\n"},
        EvaluationCase{"BoxAllTrue", [] { return box(p(1)); },
                       solution({"-1", "1", "1"}, {{0, 1}, {0, 2}, {0, 1}}), 1, 0, "\n"},
        EvaluationCase{"SeveralDigitWorld", [] { return box(negate(p(2))); },
                       solution({"", "", "", "", "", "", "", "", "", "", "", "", "2"}, {{0, 12}}),
                       0, 1, "~p2is not in w_12but its negation is !\n"},
        EvaluationCase{"DiamondAtSeveralDigitWorld", [] { return box(diamond(p(1))); },
                       solution({"", "", "", "", "", "", "", "", "", "", "", "", ""}, {{0, 12}}), 2,
                       3, "No World accessible by w_12 contains what we want...\n"}),
    caseName);

// From the head of a chain of n equal modalities, the walk takes up to n - 1 steps while the world
// has a single successor, then examines the successors of the world it reached. For two diamonds
// over 0 -> 1 -> 2 -> 3 it takes one step to w_1 and tests p1 at w_2, not at w_3. A failure
// therefore names w_1, where evaluating node by node would end with the outer diamond naming w_0.
// At a fork the nodes are evaluated one by one: in the last case the inner diamond fails at w_1,
// then succeeds at w_2.
INSTANTIATE_TEST_SUITE_P(
    Chains, EvaluationTest,
    ::testing::Values(
        EvaluationCase{"WalkStopsWhereTheListForks", [] { return diamond(diamond(p(1))); },
                       solution({"", "", "-1", "-1"}, {{0, 1}, {1, 2}, {1, 3}}), 2, 3,
                       "No World accessible by w_1 contains what we want...\n"},
        EvaluationCase{"WalkTakesLengthLessOneSteps", [] { return diamond(diamond(p(1))); },
                       solution({"", "", "1", "-1"}, {{0, 1}, {1, 2}, {2, 3}}), 1, 0, "\n"},
        EvaluationCase{"WalkDoesNotGoTooFar", [] { return diamond(diamond(p(1))); },
                       solution({"", "", "-1", "1"}, {{0, 1}, {1, 2}, {2, 3}}), 2, 3,
                       "No World accessible by w_1 contains what we want...\n"},
        EvaluationCase{"BoxChainEndsInEmptyList", [] { return box(box(box(p(1)))); },
                       solution({"-1", "-1", "-1"}, {{0, 1}, {1, 2}}), 1, 0, "\n"},
        EvaluationCase{"BoxChainEndsInFalse", [] { return box(box(box(p(1)))); },
                       solution({"-1", "-1", "-1", "-1"}, {{0, 1}, {1, 2}, {2, 3}}), 0, 1,
                       "p1is not in w_3but its negation is !\n"},
        EvaluationCase{"SelfLoopBoxes", [] { return box(box(box(p(1)))); },
                       solution({"-1"}, {{0, 0}}), 0, 1, opposite1},
        EvaluationCase{"SelfLoopDiamonds", [] { return diamond(diamond(diamond(p(1)))); },
                       solution({"-1"}, {{0, 0}}), 2, 3,
                       "No World accessible by w_0 contains what we want...\n"},
        EvaluationCase{"ChainAtForkEvaluatesNodeByNode", [] { return diamond(diamond(p(1))); },
                       solution({"", "", "", "1"}, {{0, 1}, {0, 2}, {2, 3}}), 1, 3,
                       "No World accessible by w_1 contains what we want...\n"}),
    caseName);

// An edge may lead to a number that is not a world. A literal or modality evaluated there is
// unknown with code 7, and a box passes that record on, while a diamond replaces it with code 3 at
// its own world. The length of the chain decides which is seen over 0 -> 1 -> 1234: three diamonds
// walk two steps and stand on w_1234, giving 7, whereas two walk one step and only try it as a
// successor, giving 3 at w_1.
INSTANTIATE_TEST_SUITE_P(
    OutsideTheModel, EvaluationTest,
    ::testing::Values(
        EvaluationCase{"VariableWithoutHeader", [] { return p(1); }, "s SATISFIABLE\n", 2, 7,
                       "w_0 is not a world of the model...\n"},
        EvaluationCase{"BoxWithoutHeader", [] { return box(constant(true)); }, "s SATISFIABLE\n", 2,
                       7, "w_0 is not a world of the model...\n"},
        EvaluationCase{"ConstantsWithoutHeader",
                       [] {
                           // Constants and the operations over them do not need w_0 to exist, so
                           // the result is known even without a model.
                           return conj({constant(true), disj({constant(false), constant(true)})});
                       },
                       "s SATISFIABLE\n", 1, 0, "\n"},
        EvaluationCase{"FalseConstantWithoutHeader", [] { return constant(false); },
                       "s SATISFIABLE\n", 0, 0, "\n"},
        EvaluationCase{"LiteralAtAnEdgeTarget", [] { return box(p(1)); },
                       solution({"", ""}, {{0, 5}}), 2, 7, "w_5 is not a world of the model...\n"},
        EvaluationCase{"DiamondOverwritesTheTarget", [] { return diamond(p(1)); },
                       solution({"", ""}, {{0, 5}}), 2, 3,
                       "No World accessible by w_0 contains what we want...\n"},
        EvaluationCase{"ModalAtAnEdgeTarget", [] { return box(diamond(p(1))); },
                       solution({"", ""}, {{0, 2}}), 2, 7, "w_2 is not a world of the model...\n"},
        EvaluationCase{"BoxChainStepsOutside", [] { return box(box(p(1))); },
                       solution({"", ""}, {{0, 2}}), 2, 7, "w_2 is not a world of the model...\n"},
        EvaluationCase{"DiamondChainStepsOutside", [] { return diamond(diamond(diamond(p(1)))); },
                       solution({"", "1"}, {{0, 1}, {1, 1234}}), 2, 7,
                       "w_1234 is not a world of the model...\n"},
        EvaluationCase{"DiamondAfterTheWalkLooksAtTheTarget", [] { return diamond(diamond(p(1))); },
                       solution({"", "1"}, {{0, 1}, {1, 1234}}), 2, 3,
                       "No World accessible by w_1 contains what we want...\n"},
        EvaluationCase{"WorldWithoutValuationLine",
                       [] {
                           // The constant counts as a false part though it records nothing, which
                           // makes the code 4 and not 5.
                           return disj({constant(false), p(1)});
                       },
                       solution({}, {}, 2), 2, 4,
                       "At least one part of an OR is wrong in w_0 and the rest is UNKNOWN...\n"}),
    caseName);

// Compares the recorded node by identity, which the rendered text cannot tell apart from an equal
// node elsewhere in the tree.
class RecordedNodeTest : public TreeFixture {
  protected:
    Kripke kripke;

    // Evaluates the root at w_0 without going through Formula. The model is read into the
    // fixture's own member, so call this once per test.
    int check(Term* root, const std::string& text) {
        model::read(kripke, text);
        annotateChains(root);
        return root->checkBranch(kripke, 0);
    }
};

TEST_F(RecordedNodeTest, OperationsRecordThemselves) {
    BooleanOperation* inner = disj({p(1), p(2)});
    // p3 is true and the inner OR is unknown and records itself; the outer AND then does the same,
    // so its node is the one left.
    BooleanOperation* outer = conj({p(3), inner});
    EXPECT_EQ(check(outer, solution({"3"}, {})), 2);
    EXPECT_EQ(Term::nodeReason, outer);
    EXPECT_EQ(Term::code, CODE_AND_UNKNOWN);
}

TEST_F(RecordedNodeTest, LiteralRecordsItselfAndTheWorld) {
    PropositionalVariable* literal = p(2);
    // The box stops at w_2 and writes nothing of its own, so the literal's record survives.
    EXPECT_EQ(check(box(literal), solution({"", "", "-2"}, {{0, 2}})), 0);
    EXPECT_EQ(Term::nodeReason, literal);
    EXPECT_EQ(Term::worldReason, 2u);
}

TEST_F(RecordedNodeTest, ChainHeadRecordsTheExaminedWorld) {
    ModalOperation* head = diamond(diamond(p(1)));
    // The walk steps to w_1 and finds p1 false in both successors. The node recorded is the head
    // although the world is the one where the inner diamond would stand.
    EXPECT_EQ(check(head, solution({"", "", "-1", "-1"}, {{0, 1}, {1, 2}, {1, 3}})), 2);
    EXPECT_EQ(Term::nodeReason, head);
    EXPECT_EQ(Term::worldReason, 1u);
    EXPECT_EQ(Term::code, CODE_NO_WITNESS);
}

TEST_F(RecordedNodeTest, ChainHeadRecordsTheWorldOutside) {
    ModalOperation* head = box(box(box(p(1))));
    // Three boxes allow two steps, 0 -> 1 -> 9, and the walk ends outside the model before p1 is
    // looked at.
    EXPECT_EQ(check(head, solution({"", ""}, {{0, 1}, {1, 9}})), 2);
    EXPECT_EQ(Term::nodeReason, head);
    EXPECT_EQ(Term::worldReason, 9u);
    EXPECT_EQ(Term::code, CODE_NOT_A_WORLD);
}

TEST_F(RecordedNodeTest, ModalOutsideRecordsItself) {
    ModalOperation* inner = diamond(p(1));
    // A box over a diamond is not a chain of equal modalities, so the inner node is evaluated by
    // itself at w_3 and is the one recorded.
    EXPECT_EQ(check(box(inner), solution({""}, {{0, 3}})), 2);
    EXPECT_EQ(Term::nodeReason, inner);
    EXPECT_EQ(Term::worldReason, 3u);
    EXPECT_EQ(Term::code, CODE_NOT_A_WORLD);
}

TEST_F(RecordedNodeTest, EvaluationChangesNeitherTreeNorRecordOnSuccess) {
    Term* root = conj({box(p(1)), diamond(negate(p(2)))});
    // w_1 satisfies both operands at once, so no literal fails on the way and the code stays at
    // none.
    EXPECT_EQ(check(root, solution({"", "1 -2"}, {{0, 1}})), 1);
    EXPECT_EQ(Term::code, CODE_NONE);
    EXPECT_EQ(render(root), "([r1]p1 & <r1>~p2)");
}

// x1 -> x2 -> ... as the parser builds it: OR(negated previous, next).
TEST_F(TreeFixture, MillionNestedImplications) {
    Kripke kripke;
    model::read(kripke, solution({"1 -2"}, {}));
    // Building, simplifying and checking all run inside LargeStack, since a tree a million levels
    // deep can exhaust an ordinary stack wherever it is walked recursively.
    int result = LargeStack::run([&] {
        Term* chain = p(2);
        for (int level = 0; level < 1000000; ++level)
            chain = new BooleanOperation(negate(chain), p(1), O_OR);
        Formula::instance->setRoot(chain);
        Formula::instance->simplify();
        // The root is read again from Formula after simplify, which may have put another node in
        // its place.
        annotateChains(Formula::instance->root);
        return Formula::instance->checkFormula(kripke);
    });
    // p1 is true in w_0 and is the right-hand side of the outermost implication, so the whole
    // formula is true whatever the levels below give.
    EXPECT_EQ(result, CHECK_TRUE);
}

} // namespace
