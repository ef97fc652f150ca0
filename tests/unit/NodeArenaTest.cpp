#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "BooleanOperation.h"
#include "formula/NodeArena.h"
#include "PropositionalVariable.h"

namespace {

class NodeArenaTest : public testing::Test {
  protected:
    void SetUp() override { NodeArena::reset(); }
    void TearDown() override { NodeArena::reset(); }
};

// Sizes as the tree asks for them: nodes, and child lists that double.
std::size_t sizeOf(std::size_t index) {
    static const std::size_t sizes[] = {40, 48, 64, 8, 16, 200, 1024, 24};
    return index % 997 == 0 ? (index % 3 + 1) * 300000 : sizes[index % 8];
}

TEST_F(NodeArenaTest, PositionsFollowCreationOrderAcrossBlocks) {
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < 20000; ++i) {
        char* block = static_cast<char*>(NodeArena::allocate(sizeOf(i)));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        std::memset(block, int(i), sizeOf(i)); // every byte handed out can be written
        blocks.push_back(block);
    }
    ASSERT_GT(NodeArena::reserved(), std::size_t(8) << 20); // many blocks were taken
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        ASSERT_LT(NodeArena::positionOf(blocks[i - 1]), NodeArena::positionOf(blocks[i])) << i;
        // the block before was not overwritten by the next one
        ASSERT_EQ(static_cast<unsigned char>(blocks[i - 1][sizeOf(i - 1) - 1]),
                  static_cast<unsigned char>(i - 1));
    }
}

TEST_F(NodeArenaTest, ReservesASmallMultipleOfWhatIsUsed) {
    std::size_t asked = 0;
    for (std::size_t i = 0; i < 20000; ++i) {
        NodeArena::allocate(sizeOf(i));
        asked += sizeOf(i);
        // the blocks before the last are mostly used, and the last is no larger than they are
        ASSERT_LE(NodeArena::reserved(), 3 * NodeArena::used() + (std::size_t(64) << 10)) << i;
    }
    EXPECT_GE(NodeArena::used(), asked);
    NodeArena::reset();
    EXPECT_EQ(NodeArena::used(), 0u);
    EXPECT_LE(NodeArena::reserved(), std::size_t(64) << 10); // only the first block is kept
}

TEST_F(NodeArenaTest, AnImpossibleSizeThrows) {
    EXPECT_THROW(NodeArena::allocate(SIZE_MAX - 4), std::bad_alloc);
    EXPECT_THROW(NodeArena::allocate(std::size_t(1) << 62), std::bad_alloc);
    EXPECT_NE(NodeArena::allocate(16), nullptr); // the arena goes on after a refusal
}

// The normalisation orders child lists by creation, whichever block each child lies in.
TEST_F(NodeArenaTest, OrderChildrenGivesCreationOrderAcrossBlocks) {
    std::vector<Term*> created;
    for (int i = 0; i < 30000; ++i) {
        created.push_back(new PropositionalVariable(("p" + std::to_string(i % 50 + 1)).c_str()));
        if (i % 5000 == 0)
            NodeArena::allocate(std::size_t(1) << 20); // a large child list between nodes
    }
    std::vector<Term*> shuffled = created;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    auto* conjunction = new BooleanOperation(shuffled[0], shuffled[1], O_AND);
    for (std::size_t i = 2; i < shuffled.size(); ++i)
        conjunction->addChild(shuffled[i]);
    conjunction->orderChildren();
    ASSERT_EQ(conjunction->children.size(), created.size());
    for (std::size_t i = 0; i < created.size(); ++i)
        ASSERT_EQ(conjunction->children[i], created[i]) << i;
}

} // namespace
