// The decider's view of the parsed formula: negations at the literals, equal subformulas one node.
#include <gtest/gtest.h>

#include <string>

#include "decide/NnfFormula.h"
#include "ParsedFormula.h"

namespace {

// The formula written back with its node kinds, operands in node order.
std::string shape(const NnfFormula& formula, uint32_t id) {
    // Shared nodes are written out again at each use, so the text cannot show sharing; the tests
    // compare node counts for that.
    const NnfFormula::Node& node = formula.node(id);
    switch (node.kind) {
    case NnfFormula::TRUE:
        return "T";
    case NnfFormula::FALSE:
        return "F";
    case NnfFormula::LITERAL:
        return (node.positive ? "p" : "-p") + std::to_string(node.atom);
    case NnfFormula::BOX:
        return "[]" + shape(formula, node.children[0]);
    case NnfFormula::DIAMOND:
        return "<>" + shape(formula, node.children[0]);
    default: {
        std::string text = node.kind == NnfFormula::AND ? "and(" : "or(";
        for (std::size_t i = 0; i < node.children.size(); ++i)
            text += (i ? " " : "") + shape(formula, node.children[i]);
        return text + ")";
    }
    }
}

class NnfFormulaTest : public ParsedFormulaTest {
  protected:
    std::string converted(const std::string& text) {
        Term* root = parseFormula(text);
        EXPECT_NE(root, nullptr) << text;
        // Replaces the formula of the conversion before, so a test that compares two conversions
        // must save its numbers in between.
        formula = NnfFormula::fromTerm(root);
        return shape(formula, formula.root);
    }

    NnfFormula formula;
};

struct Conversion {
    const char* text;
    const char* shape;
};

TEST_F(NnfFormulaTest, PushesNegationsToTheLiteralsAndFoldsConstants) {
    // "~ ( p1 -> ( p2 | p3 ) )" shows several steps: the implication is -p1 or p2 or p3, its
    // negation turns each sign, and the result is one flat conjunction. A box over true folds to
    // true and a diamond over false to false, whatever the successors are. A repeated operand is
    // dropped.
    const Conversion cases[] = {
        {"~ ( p1 & [r1] p2 )", "or(-p1 <>-p2)"},
        {"~ ~ <r1> ~ p0", "<>-p0"},
        {"p1 -> p2", "or(-p1 p2)"},
        {"~ ( p1 -> ( p2 | p3 ) )", "and(p1 -p2 -p3)"},
        {"p1 <-> p2", "and(or(-p1 p2) or(-p2 p1))"},
        {"p1 & true", "p1"},
        {"p1 | ~ false", "T"},
        {"[r1] true & <r1> false", "F"},
        {"p1 & ( p2 & p1 )", "and(p1 p2)"},
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(converted(c.text), c.shape) << c.text;
}

TEST_F(NnfFormulaTest, EqualSubformulasAreOneNode) {
    // The two conjunctions differ only in operand order, so they become one node, and a
    // disjunction of that node with itself folds to the node.
    EXPECT_EQ(converted("( <r1> p1 & p2 ) | ( p2 & <r1> p1 )"), "and(<>p1 p2)");
    const std::size_t nodes = formula.size();
    converted("( <r1> p1 & p2 ) | ( p2 & <r1> p1 ) | ( <r1> p1 & p2 )");
    EXPECT_EQ(formula.size(), nodes);
}

// A node per atom and one for the whole chain, however the chain is nested or negated: no
// prefix or suffix of it is a node of its own.
TEST_F(NnfFormulaTest, AChainOfJunctionsIsOneNode) {
    const int operands = 1500; // as deep as the parser's stack holds by default
    std::string rightNested, leftNested, negated;
    for (int atom = 1; atom <= operands; ++atom) {
        const std::string name = "p" + std::to_string(atom);
        rightNested += (atom > 1 ? " & ( " : "") + name;
        leftNested = atom > 1 ? "( " + leftNested + " | " + name + " )" : name;
        negated += (atom > 1 ? " & ~ ~ ( " : "") + name;
    }
    rightNested += std::string(operands - 1, ')');
    negated += std::string(operands - 1, ')');
    const std::string prefix = "and(p1 p2 p3 ";
    EXPECT_EQ(converted(rightNested).substr(0, prefix.size()), prefix);
    EXPECT_EQ(formula.size(), std::size_t(operands) + 1);
    EXPECT_EQ(converted(leftNested).substr(0, 12), "or(p1 p2 p3 ");
    EXPECT_EQ(formula.size(), std::size_t(operands) + 1);
    // ~ ( p1 & ~ ~ ( p2 & ... ) ): the negations turn it into one disjunction
    EXPECT_EQ(converted("~ ( " + negated + " )").substr(0, 15), "or(-p1 -p2 -p3 ");
    EXPECT_EQ(formula.size(), std::size_t(operands) + 1);
    // a junction of the other kind in between is a node of its own
    EXPECT_EQ(converted("p1 & ( p2 | ( p3 & p4 ) ) & p5"), "and(p1 or(p2 and(p3 p4)) p5)");
}

TEST_F(NnfFormulaTest, KnowsItsAtoms) {
    // The last atom is the largest value of a 32-bit signed integer.
    converted("p0 & <r1> p7 & p2147483647");
    EXPECT_TRUE(formula.hasAtom(0));
    EXPECT_TRUE(formula.hasAtom(7));
    EXPECT_FALSE(formula.hasAtom(1));
    EXPECT_EQ(formula.largestAtom(), 2147483647);
}

} // namespace
