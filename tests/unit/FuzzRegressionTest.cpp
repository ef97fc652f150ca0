#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formula/NodeArena.h"
#include "DeterministicRandom.h"
#include "TreeHelpers.h"

using namespace tree;

// Faults found by fuzzing, each kept with the inputs that showed it.

namespace {

bool isOperationWith(const Term* node, operator_t op) {
    const auto* operation = dynamic_cast<const Operation*>(node);
    return operation != nullptr && operation->op == op;
}

// Flattening step by step on the child lists themselves, each child dissolved after its own
// subtree: the order and the parents the pass must leave.
void associateStepByStep(Term* node) {
    auto* operation = dynamic_cast<BooleanOperation*>(node);
    if (operation == nullptr) {
        for (Term* child : node->children)
            associateStepByStep(child);
        return;
    }
    for (uint32_t i = 0; i < operation->children.size(); ++i) {
        associateStepByStep(operation->children[i]);
        Term* absorbed = operation->children[i];
        if (!isOperationWith(absorbed, operation->op))
            continue;
        const uint32_t nbAbsorbed = absorbed->children.size();
        for (uint32_t j = 0; j < nbAbsorbed; ++j)
            operation->addChild(absorbed->children[j]);
        operation->deleteChild(i);
    }
}

// The tree's shape with, for every child, whether its parent is the node that lists it.
std::string shapeWithParents(const Term* node) {
    std::string shape = render(node) + "{";
    for (const Term* child : node->children)
        shape += (child->parent == node ? "+" : "-") + shapeWithParents(child);
    return shape + "}";
}

// Conjunctions and disjunctions of zero to four operands, mostly of the same operator, with
// boxes and leaves among them; nodes are created in the order the generator visits them.
Term* randomTree(DeterministicRandom& random, unsigned depth) {
    const uint32_t kind = depth == 0 ? 0 : random.below(10);
    if (kind == 0)
        return p(1 + static_cast<int>(random.below(9)));
    if (kind == 1)
        return box(randomTree(random, depth - 1));
    const operator_t op = kind <= 7 ? O_AND : O_OR;
    const uint32_t nbOperands = random.below(8) == 0 ? random.below(2) : 2 + random.below(3);
    std::vector<Term*> operands;
    for (uint32_t i = 0; i < nbOperands; ++i)
        operands.push_back(randomTree(random, depth - 1));
    BooleanOperation* node = list(op, {});
    for (Term* operand : operands)
        node->addChild(operand);
    return node;
}

} // namespace

TEST_F(TreeFixture, AssociationLeavesWhatTheStepByStepFlatteningLeaves) {
    int nbDissolving = 0;
    for (uint64_t seed = 1; seed <= 3000; ++seed) {
        DeterministicRandom first(seed);
        DeterministicRandom second(seed);
        Term* flattened = randomTree(first, 1 + seed % 7);
        Term* expected = randomTree(second, 1 + seed % 7);
        const std::string before = render(flattened);
        flattened->boolAssociation();
        associateStepByStep(expected);
        ASSERT_EQ(shapeWithParents(flattened), shapeWithParents(expected)) << before;
        nbDissolving += render(flattened) != before;
    }
    EXPECT_GT(nbDissolving, 1000); // the generator builds trees the pass changes
}

TEST_F(TreeFixture, AssociationOfAnEmptySameOperatorChildPassesOverTheMovedEntry) {
    // dissolving the empty conjunction moves the last child into its place, unexamined
    BooleanOperation* last = conj({p(2), p(3)});
    BooleanOperation* root = conj({p(1), conj({}), last});
    root->boolAssociation();
    EXPECT_EQ(render(root), "(p1 & (p2 & p3))");
    EXPECT_EQ(root->children[1], last);
}

// Each conjunction of a chain p1 & p2 & ... & pn takes in all the operands below it; building
// those lists one after the other in the arena took memory growing with n squared (a chain of
// 4900 operands, a 15 KB problem file, took 250 MB, and a 4.8 MB file of such chains more
// than 20 GB).
TEST_F(TreeFixture, AssociationOfALongChainTakesMemoryInProportion) {
    const int nbOperands = 4900;
    Term* chain = p(nbOperands);
    for (int operand = nbOperands - 1; operand >= 1; --operand)
        chain = new BooleanOperation(p(operand), chain, O_AND);
    const std::size_t nbTreeBytes = NodeArena::used();
    chain->boolAssociation();
    ASSERT_EQ(chain->children.size(), std::size_t(nbOperands));
    EXPECT_LT(NodeArena::used() - nbTreeBytes, nbTreeBytes);
    for (const Term* child : chain->children)
        EXPECT_EQ(child->parent, chain);
}
