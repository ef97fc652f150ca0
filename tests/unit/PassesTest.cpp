/*
 * Builds small formula trees by hand, runs one rewriting pass of Term on each and compares the
 * rendering before and after. The parameterized suites share PassCase rows and checkPass, while
 * the plain fixture tests look at what a rendering cannot show, such as parent pointers, flags and
 * node addresses. The last suite attaches trees to Formula::instance and runs simplify(), where
 * the result of one pass decides what the next one finds. Passes change trees in place, so each
 * test builds its own, and the expected orders rely on nodes created later having higher
 * addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "TreeHelpers.h"

using namespace tree;

namespace {

// One row of a pass suite. The rows are made when the tests are registered, before any test body
// runs, so build is a function that creates the nodes inside the test and gives a fresh tree on
// each call.
struct PassCase {
    // Becomes part of the test's name, so it has to be unique within its suite and hold just
    // letters and digits.
    const char* name;
    std::function<Term*()> build;
    std::string before; // rendered as built
    std::string after;  // rendered after the pass
};

// GoogleTest finds this overload through the row's namespace and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const PassCase& row, std::ostream* os) { *os << row.name; }

std::string caseName(const ::testing::TestParamInfo<PassCase>& info) {
    return info.param.name;
}

// The rendering before the pass is asserted first, so a mistake in a builder is not taken for one
// in the pass. A failed assertion leaves this function but not the calling test.
void checkPass(const PassCase& pass, void (Term::*run)()) {
    Term* root = pass.build();
    ASSERT_EQ(render(root), pass.before);
    (root->*run)();
    EXPECT_EQ(render(root), pass.after);
}

// Every node below root satisfies visit.
bool allNodes(const Term* root, const std::function<bool(const Term*)>& visit) {
    // The root itself is tested too, and the walk stops at the first node that fails.
    if (!visit(root))
        return false;
    for (const Term* child : root->children)
        if (!allNodes(child, visit))
            return false;
    return true;
}

class NegationPassTest : public TreeFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(NegationPassTest, PushesNegationsDownToTheLiterals) {
    checkPass(GetParam(), &Term::pushNegationInwards);
    // checkPass keeps its tree to itself, so a second one is built for the flag check. That check
    // finds a flag left on a constant, which the rendering would hide.
    Term* root = GetParam().build();
    root->pushNegationInwards();
    EXPECT_TRUE(allNodes(root, [](const Term* node) {
        return !node->negated || dynamic_cast<const PropositionalVariable*>(node) != nullptr;
    }));
}

// A pushed negation swaps & with | and box with diamond, then toggles the flag of each child, so a
// child that was already negated loses its flag.
INSTANTIATE_TEST_SUITE_P(
    Trees, NegationPassTest,
    ::testing::Values(
        PassCase{"NegatedConjunction",
                 [] {
                     return negate(conj({p(1), negate(p(2))}));
                 },
                 "~(p1 & ~p2)", "(~p1 | p2)"},
        PassCase{"NegatedDisjunction",
                 [] {
                     return negate(disj({p(1), p(2), p(3)}));
                 },
                 "~(p1 | p2 | p3)", "(~p1 & ~p2 & ~p3)"},
        PassCase{"NegatedBox", [] { return negate(box(p(1))); }, "~[r1]p1", "<r1>~p1"},
        PassCase{"NegatedDiamondOverConjunction",
                 [] {
                     return negate(diamond(conj({p(1), p(2)})));
                 },
                 "~<r1>(p1 & p2)", "[r1](~p1 | ~p2)"},
        PassCase{"DoubleNegationCancels",
                 [] {
                     // The negation reaching the inner disjunction meets the one already there and
                     // both vanish, so (p1 | p2) keeps its operator while p3 becomes ~p3. The
                     // nested disjunction stays, since this pass does not flatten.
                     return negate(conj({negate(disj({p(1), p(2)})), p(3)}));
                 },
                 "~(~(p1 | p2) & p3)", "((p1 | p2) | ~p3)"},
        PassCase{"NegationsThroughModalities",
                 [] { return negate(box(negate(diamond(negate(p(1)))))); }, "~[r1]~<r1>~p1",
                 "<r1><r1>~p1"},
        PassCase{"ConstantsFoldTheirNegation",
                 [] {
                     // The constant is built negated and receives a second negation from above, so
                     // it ends as true. The rendering before the pass shows "true" as well,
                     // because it leaves out the constant's flag.
                     return negate(conj({box(p(1)), disj({p(2), negate(constant(true))})}));
                 },
                 "~([r1]p1 & (p2 | true))", "(<r1>~p1 | (~p2 & true))"},
        PassCase{"UnnegatedTreeKeepsItsShape",
                 [] {
                     return conj({negate(p(1)), diamond(disj({p(2), constant(false)}))});
                 },
                 "(~p1 & <r1>(p2 | false))", "(~p1 & <r1>(p2 | false))"}),
    caseName);

TEST_F(TreeFixture, NegatedConstantsFlipTheirValue) {
    for (bool value : {false, true}) {
        auto* node = new BooleanConstant(value);
        node->negated = true;
        node->pushNegationInwards();
        EXPECT_EQ(node->value, !value);
        EXPECT_FALSE(node->negated);
        // The first call cleared the flag, so running the pass again must not flip the value back.
        node->pushNegationInwards();
        EXPECT_EQ(node->value, !value); // an unnegated constant stays as it is
    }
}

TEST_F(TreeFixture, NegatedModalKeepsItsRelation) {
    ModalOperation* node = box(p(1));
    node->relation = 5;
    // The node is changed in place from box to diamond, so the same pointer can be inspected
    // afterwards, and its flag moves to the child.
    negate(node)->pushNegationInwards();
    EXPECT_EQ(node->getOperator(), O_DIAMOND);
    EXPECT_EQ(node->relation, 5);
    EXPECT_FALSE(node->negated);
    EXPECT_TRUE(node->children[0]->negated);
}

class AssociationPassTest : public TreeFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(AssociationPassTest, DissolvesSameOperatorChildren) {
    checkPass(GetParam(), &Term::boolAssociation);
}

// The last child of a dissolved node takes over its place and the others go to the end of the
// list. For ((p1 & p2) & p3), p2 replaces the inner node and p1 is appended, giving p2, p3, p1.
INSTANTIATE_TEST_SUITE_P(
    Trees, AssociationPassTest,
    ::testing::Values(PassCase{"FirstChildDissolved",
                               [] {
                                   return conj({conj({p(1), p(2)}), p(3)});
                               },
                               "((p1 & p2) & p3)", "(p2 & p3 & p1)"},
                      PassCase{"InnerListFlattenedFirst",
                               [] {
                                   // Going bottom-up, (p2 | (p3 | p4)) first becomes p2, p4, p3.
                                   // In the outer list p3 then takes the place of that node and
                                   // p2, p4 are appended: p1, p3, p2, p4.
                                   return disj({p(1), disj({p(2), disj({p(3), p(4)})})});
                               },
                               "(p1 | (p2 | (p3 | p4)))", "(p1 | p3 | p2 | p4)"},
                      PassCase{"TwoListsDissolved",
                               [] {
                                   return conj({conj({p(1), p(2)}), conj({p(3), p(4)})});
                               },
                               "((p1 & p2) & (p3 & p4))", "(p2 & p4 & p1 & p3)"},
                      PassCase{"OtherOperatorStays",
                               [] {
                                   return conj({disj({p(1), p(2)}), p(3)});
                               },
                               "((p1 | p2) & p3)", "((p1 | p2) & p3)"},
                      PassCase{"ModalChildrenStay",
                               [] {
                                   return conj({box(p(1)), diamond(p(2))});
                               },
                               "([r1]p1 & <r1>p2)", "([r1]p1 & <r1>p2)"},
                      PassCase{"BelowAModality",
                               [] {
                                   return box(conj({conj({p(1), p(2)}), p(3)}));
                               },
                               "[r1]((p1 & p2) & p3)", "[r1](p2 & p3 & p1)"},
                      PassCase{"AcrossAModalityNot",
                               [] {
                                   // The box stands between the two conjunctions, so the inner one
                                   // is not a direct child of the outer one and keeps its
                                   // operands.
                                   return conj({box(conj({p(1), p(2)})), p(3)});
                               },
                               "([r1](p1 & p2) & p3)", "([r1](p1 & p2) & p3)"},
                      PassCase{"LeafDoesNothing", [] { return p(1); }, "p1", "p1"}),
    caseName);

TEST_F(TreeFixture, AssociationReparentsTheAdoptedChildren) {
    Term* a = p(1);
    Term* b = p(2);
    BooleanOperation* inner = conj({a, b});
    BooleanOperation* outer = conj({inner, p(3)});
    outer->boolAssociation();
    // Renderings show no parent pointers, so a stale one would pass the rows above; it is checked
    // here directly.
    EXPECT_EQ(a->parent, outer);
    EXPECT_EQ(b->parent, outer);
    EXPECT_EQ(inner->children.size(), 2u); // detached, not cleared
}

class LiftingPassTest : public TreeFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(LiftingPassTest, MergesBoxesUnderConjunctionsAndDiamondsUnderDisjunctions) {
    checkPass(GetParam(), &Term::boxLifting);
}

// Merging joins the contents of two operands under one modality and drops the other operand. The
// outer operator stays even when a single operand is left, hence the doubled parentheses in the
// results.
INSTANTIATE_TEST_SUITE_P(
    Trees, LiftingPassTest,
    ::testing::Values(
        PassCase{"TwoBoxes",
                 [] {
                     return conj({box(p(1)), box(p(2))});
                 },
                 "([r1]p1 & [r1]p2)", "([r1](p1 & p2))"},
        PassCase{"TwoDiamonds",
                 [] {
                     return disj({diamond(p(1)), diamond(p(2))});
                 },
                 "(<r1>p1 | <r1>p2)", "(<r1>(p1 | p2))"},
        PassCase{"ThreeBoxes",
                 [] {
                     // The first box absorbs p2, and the last box moves into the gap, behind the
                     // point the sweep has reached. When that box gets its own turn it absorbs the
                     // first one, so p3 stands before (p1 & p2).
                     return conj({box(p(1)), box(p(2)), box(p(3))});
                 },
                 "([r1]p1 & [r1]p2 & [r1]p3)", "([r1](p3 & (p1 & p2)))"},
        PassCase{"FourBoxes",
                 [] {
                     return conj({box(p(1)), box(p(2)), box(p(3)), box(p(4))});
                 },
                 "([r1]p1 & [r1]p2 & [r1]p3 & [r1]p4)", "([r1](p4 & ((p1 & p2) & p3)))"},
        PassCase{"FiveBoxesLeaveTwo",
                 [] {
                     // The first box absorbs p2, whose gap the fifth box fills, and then p3, whose
                     // gap the fourth fills. The fifth box then absorbs the first, and the fourth
                     // moves to the front, where the sweep no longer looks. Two boxes therefore
                     // remain.
                     return conj({box(p(1)), box(p(2)), box(p(3)), box(p(4)), box(p(5))});
                 },
                 "([r1]p1 & [r1]p2 & [r1]p3 & [r1]p4 & [r1]p5)",
                 "([r1]p4 & [r1](p5 & ((p1 & p2) & p3)))"},
        PassCase{"DiamondBetweenBoxes",
                 [] {
                     return conj({box(p(1)), diamond(p(2)), box(p(3))});
                 },
                 "([r1]p1 & <r1>p2 & [r1]p3)", "([r1](p1 & p3) & <r1>p2)"},
        PassCase{"BoxesUnderDisjunctionStay",
                 [] {
                     return disj({box(p(1)), box(p(2))});
                 },
                 "([r1]p1 | [r1]p2)", "([r1]p1 | [r1]p2)"},
        PassCase{"DiamondsUnderConjunctionStay",
                 [] {
                     return conj({diamond(p(1)), diamond(p(2))});
                 },
                 "(<r1>p1 & <r1>p2)", "(<r1>p1 & <r1>p2)"},
        PassCase{"BoxAndDiamondStay",
                 [] {
                     return conj({box(p(1)), diamond(p(2))});
                 },
                 "([r1]p1 & <r1>p2)", "([r1]p1 & <r1>p2)"},
        PassCase{"InsideAModality",
                 [] {
                     return box(conj({box(p(1)), box(p(2))}));
                 },
                 "[r1]([r1]p1 & [r1]p2)", "[r1]([r1](p1 & p2))"},
        PassCase{"EarlierOperandWasLifted",
                 [] {
                     // The first operand is lifted on its own before it absorbs the second, so its
                     // inner boxes are already merged.
                     return conj({box(conj({box(p(1)), box(p(2))})), box(p(3))});
                 },
                 "([r1]([r1]p1 & [r1]p2) & [r1]p3)", "([r1](([r1](p1 & p2)) & p3))"},
        PassCase{"LaterOperandIsNotLifted",
                 [] {
                     // Here the nested boxes sit in an operand that is absorbed before its own
                     // turn comes, so they remain two.
                     return conj({box(p(1)), p(2), box(conj({box(p(3)), box(p(4))}))});
                 },
                 "([r1]p1 & p2 & [r1]([r1]p3 & [r1]p4))", "([r1](p1 & ([r1]p3 & [r1]p4)) & p2)"},
        PassCase{"MergedOperandIsNotVisitedAgain",
                 [] {
                     return disj({diamond(p(1)), diamond(disj({diamond(p(2)), diamond(p(3))}))});
                 },
                 "(<r1>p1 | <r1>(<r1>p2 | <r1>p3))", "(<r1>(p1 | (<r1>p2 | <r1>p3)))"}),
    caseName);

TEST_F(TreeFixture, LiftingBuildsTheNewConjunctionUnderTheTarget) {
    Term* a = p(1);
    Term* b = p(2);
    ModalOperation* first = box(a);
    BooleanOperation* root = conj({first, box(b)});
    // The first box is kept as the target and the second one's content moves over, so the parents
    // of a and b must both change to the new conjunction.
    root->boxLifting();
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0], first);
    ASSERT_EQ(first->children.size(), 1u);
    Term* merged = first->children[0];
    EXPECT_EQ(merged->parent, first);
    EXPECT_EQ(a->parent, merged);
    EXPECT_EQ(b->parent, merged);
    EXPECT_GT(merged, b); // created by the pass, after every parsed node
}

class OrderPassTest : public TreeFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(OrderPassTest, SortsEveryChildListByCreation) {
    checkPass(GetParam(), &Term::orderChildren);
}

// The builders put children out of creation order with the list operations.
BooleanOperation* reversed(BooleanOperation* node) {
    // The children are copied out first, because clearing the list would lose them.
    std::vector<Term*> children(node->children.rbegin(), node->children.rend());
    node->children.clear();
    for (Term* child : children)
        node->addChild(child);
    return node;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, OrderPassTest,
    ::testing::Values(
        PassCase{"ReversedList",
                 [] {
                     return reversed(disj({p(1), p(2), p(3)}));
                 },
                 "(p3 | p2 | p1)", "(p1 | p2 | p3)"},
        PassCase{"ByAddressNotByContent",
                 [] {
                     // A braced list is evaluated from left to right, so p3 is created first and
                     // has the lowest address. Sorting therefore gives p3, p1, p2, where sorting
                     // by variable number would give p1, p2, p3.
                     return reversed(conj({p(3), p(1), p(2)}));
                 },
                 "(p2 & p1 & p3)", "(p3 & p1 & p2)"},
        PassCase{"EveryLevel",
                 [] {
                     // inner is created before the diamond, so it has to come first again after
                     // sorting, and the lists inside both are sorted as well.
                     Term* inner = reversed(conj({p(2), p(1)}));
                     return box(reversed(disj({inner, diamond(reversed(conj({p(4), p(3)})))})));
                 },
                 "[r1](<r1>(p3 & p4) | (p1 & p2))", "[r1]((p2 & p1) | <r1>(p4 & p3))"},
        PassCase{"SortedListStays",
                 [] {
                     return conj({p(5), p(4)});
                 },
                 "(p5 & p4)", "(p5 & p4)"},
        PassCase{"LeafDoesNothing", [] { return negate(p(1)); }, "~p1", "~p1"}),
    caseName);

TEST_F(TreeFixture, OrderingOnlyPermutes) {
    BooleanOperation* root = reversed(disj({p(1), p(2), p(3), p(4)}));
    std::vector<Term*> before(root->children.begin(), root->children.end());
    root->orderChildren();
    std::vector<Term*> after(root->children.begin(), root->children.end());
    // std::less gives a total order on pointers, which a plain < does not promise for unrelated
    // ones. Equality with the sorted copy shows both that no child was lost or doubled and that
    // the order is right.
    std::sort(before.begin(), before.end(), std::less<Term*>());
    EXPECT_EQ(before, after);
}

// Like PassCase without the rendering before, since just the final tree matters when all passes
// run.
struct SimplifyCase {
    const char* name;
    std::function<Term*()> build;
    std::string after;
};

void PrintTo(const SimplifyCase& row, std::ostream* os) { *os << row.name; }

class SimplifyTest : public TreeFixture, public ::testing::WithParamInterface<SimplifyCase> {};

TEST_P(SimplifyTest, RunsThePassesInOrder) {
    // simplify() works on the tree attached to the shared instance, so the root has to be set
    // first.
    Formula::instance->setRoot(GetParam().build());
    Formula::instance->simplify();
    EXPECT_EQ(render(Formula::instance->root), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, SimplifyTest,
    ::testing::Values(
        // negation first turns the boxes into diamonds, which then meet under the disjunction
        SimplifyCase{"NegatedBoxesBecomeOneDiamond",
                     [] {
                         return negate(conj({box(p(1)), box(p(2))}));
                     },
                     "(<r1>(~p1 | ~p2))"},
        // flattening leaves [p2, p3, p1]; ordering restores creation order
        SimplifyCase{"FlattenedThenOrdered",
                     [] {
                         // Flattening alone would leave the order of its bookkeeping visible; with
                         // ordering after it, the result depends on creation order alone.
                         return conj({conj({p(1), p(2)}), p(3)});
                     },
                     "(p1 & p2 & p3)"},
        // negation makes the inner disjunction a conjunction, which flattening then dissolves
        SimplifyCase{"NegationEnablesFlattening",
                     [] {
                         return conj({negate(disj({p(1), p(2)})), p(3)});
                     },
                     "(~p1 & ~p2 & p3)"},
        // the conjunction that lifting builds is not flattened afterwards
        SimplifyCase{"LiftedConjunctionIsNotFlattened",
                     [] {
                         // Flattening has already run when lifting joins (p1 & p2) with p3, so the
                         // nested conjunction stays in the final tree.
                         return conj({box(conj({p(1), p(2)})), box(p(3)), p(4)});
                     },
                     "([r1]((p1 & p2) & p3) & p4)"},
        SimplifyCase{"LeafRoot", [] { return negate(constant(false)); }, "true"}),
    [](const ::testing::TestParamInfo<SimplifyCase>& info) { return info.param.name; });

// A missing root is a valid state: the call must return without touching a tree and must not
// create one.
TEST_F(TreeFixture, SimplifyWithoutRootDoesNothing) {
    Formula::instance->simplify();
    EXPECT_EQ(Formula::instance->root, nullptr);
}

} // namespace
