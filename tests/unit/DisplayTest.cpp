/*
 * Builds formula trees by hand and compares the text written for each with the exact formula
 * syntax expected, spaces and brackets included. Each row pairs a builder with its text, and the
 * single parameterised test renders the one and compares it with the other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TreeHelpers.h"

using namespace tree;

namespace {

struct DisplayCase {
    const char* name;
    // Called inside the test, so the tree is made while the fixture exists and not when the table
    // is set up.
    std::function<Term*()> build;
    std::string text;
};

void PrintTo(const DisplayCase& row, std::ostream* os) { *os << row.name; }

class DisplayTest : public TreeFixture, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayTest, WritesTheFormulaSyntax) {
    EXPECT_EQ(render(GetParam().build()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, DisplayTest,
    ::testing::Values(
        DisplayCase{"NegatedVariable", [] { return negate(p(1)); }, "~p1"},
        DisplayCase{"LargeVariable", [] { return p(2147483647); }, "p2147483647"},
        DisplayCase{"VariableZero", [] { return new PropositionalVariable("p0"); }, "p0"},
        DisplayCase{"BoxOverConjunction",
                    [] {
                        // The brackets belong to the conjunction; a box directly over a variable
                        // or another box gets none.
                        return box(conj({p(1), negate(p(2))}));
                    },
                    "[r1](p1 & ~p2)"},
        DisplayCase{"NegatedDiamond", [] { return negate(diamond(p(3))); }, "~<r1>p3"},
        DisplayCase{"DisjunctionWithConstant",
                    [] {
                        // A constant appears as the word for its value, and negating false below
                        // still gives "false", without a tilde.
                        return disj({box(p(1)), constant(true)});
                    },
                    "([r1]p1 | true)"},
        DisplayCase{"NegatedConstantShowsItsValue", [] { return negate(constant(false)); },
                    "false"},
        DisplayCase{"SingleChildConjunction", [] { return conj({p(4)}); }, "(p4)"},
        DisplayCase{"EmptyDisjunction", [] { return disj({}); }, "()"},
        DisplayCase{"ThreeDisjuncts",
                    [] {
                        return disj({p(1), p(2), p(3)});
                    },
                    "(p1 | p2 | p3)"},
        DisplayCase{"NegatedConjunction",
                    [] {
                        // The tilde goes before the bracket and is not moved inward to the
                        // variables.
                        return negate(conj({p(1), p(2)}));
                    },
                    "~(p1 & p2)"},
        DisplayCase{"RelationNumberShown",
                    [] {
                        ModalOperation* node = diamond(box(p(1)));
                        // Only the outer node gets number 27, so the inner box must still show r1.
                        node->relation = 27;
                        return node;
                    },
                    "<r27>[r1]p1"},
        DisplayCase{"Nested",
                    [] {
                        // Combines the rules above: the inner disjunction has brackets of its own,
                        // and the negated boxes follow each other without any.
                        return conj({diamond(disj({negate(p(1)), constant(false)})),
                                     negate(box(box(p(12))))});
                    },
                    "(<r1>(~p1 | false) & ~[r1][r1]p12)"}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

} // namespace
