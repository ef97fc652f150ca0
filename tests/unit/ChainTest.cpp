/*
 * Builds small formula trees, runs the pass over modal chains on them and compares the length
 * stored in every node with a list in preorder. A modal node counts itself and the modal nodes of
 * the same operator that follow directly below it; other nodes hold 0. The counter passed by
 * reference carries the count through the tree, so its value before and after the pass is tested
 * too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TreeHelpers.h"

using namespace tree;

namespace {

// chainLength of every node, in preorder.
void collectLengths(const Term* node, std::vector<uint32_t>& lengths) {
    lengths.push_back(node->chainLength);
    for (const Term* child : node->children)
        collectLengths(child, lengths);
}

struct ChainCase {
    const char* name;
    // A function rather than a tree, because each starting value needs a new tree without lengths
    // from an earlier pass.
    std::function<Term*()> build;
    std::vector<uint32_t> lengths; // preorder, every node
};

void PrintTo(const ChainCase& row, std::ostream* os) { *os << row.name; }

class ChainTest : public TreeFixture, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, EveryModalNodeGetsTheLengthOfItsChain) {
    // The caller's starting value must not leak into any length.
    for (unsigned start : {0u, 1u, 1000u}) {
        Term* root = GetParam().build();
        unsigned counter = start;
        root->propagateInfoAboutModalChains(counter);
        std::vector<uint32_t> lengths;
        collectLengths(root, lengths);
        EXPECT_EQ(lengths, GetParam().lengths) << "counter starting at " << start;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ChainTest,
    ::testing::Values(
        ChainCase{"ThreeBoxes", [] { return box(box(box(p(1)))); }, {3, 2, 1, 0}},
        ChainCase{"AlternatingOperators", [] { return box(diamond(box(p(1)))); }, {1, 1, 1, 0}},
        ChainCase{"DiamondsOverConjunction",
                  [] {
                      return diamond(diamond(conj({p(1), p(2)})));
                  },
                  {2, 1, 0, 0, 0}},
        ChainCase{"ConjunctionBreaksTheChain", [] { return box(conj({box(p(1))})); }, {1, 0, 1, 0}},
        ChainCase{"ChainBelowAnother", [] { return diamond(box(box(p(1)))); }, {1, 2, 1, 0}},
        ChainCase{"SiblingChains",
                  [] {
                      // In preorder: 0 for the disjunction, then 2, 1, 0 and 1, 0 and 3, 2, 1, 0
                      // for its three branches.
                      return disj({box(box(p(1))), diamond(p(2)), box(box(box(p(3))))});
                  },
                  {0, 2, 1, 0, 1, 0, 3, 2, 1, 0}},
        ChainCase{"ChainOverSiblings",
                  [] {
                      // The conjunction ends the outer chain at 2, 1, and each branch below it
                      // counts afresh.
                      return box(box(conj({diamond(diamond(p(1))), box(p(2))})));
                  },
                  {2, 1, 0, 2, 1, 0, 1, 0}},
        ChainCase{"NoModalNodes",
                  [] {
                      return conj({p(1), disj({p(2), constant(true)})});
                  },
                  {0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

TEST_F(TreeFixture, ChainPassMovesTheCounterAsItGoes) {
    unsigned counter = 7;
    p(1)->propagateInfoAboutModalChains(counter);
    EXPECT_EQ(counter, 7u); // a leaf leaves it
    conj({p(1), p(2)})->propagateInfoAboutModalChains(counter);
    EXPECT_EQ(counter, 0u); // a Boolean operation starts it again
    // The counter enters at 0 from the check above, and the two boxes leave it at 2.
    box(box(p(1)))->propagateInfoAboutModalChains(counter);
    EXPECT_EQ(counter, 2u);
}

} // namespace
