#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "EdgeIndex.h"

namespace {

using Edges = std::vector<std::pair<uint32_t, uint32_t>>;

std::vector<uint32_t> successors(const EdgeIndex& index, uint32_t world) {
    Successors list = index.successorsOf(world);
    return std::vector<uint32_t>(list.begin(), list.end());
}

// Builds the index and checks it against the edges listed source by source, in edge order.
void expectIndexOf(const Edges& edges, bool dense) {
    EdgeIndex index;
    std::map<uint32_t, std::vector<uint32_t>> expected;
    std::map<uint32_t, int> nbIncoming;
    for (const auto& [source, target] : edges) {
        index.add(source, target);
        expected[source].push_back(target);
        ++nbIncoming[target];
    }
    index.finish();
    EXPECT_EQ(index.nbEdges(), edges.size());
    EXPECT_EQ(index.hasDenseIndex(), dense);
    for (const auto& [source, targets] : expected) {
        EXPECT_EQ(successors(index, source), targets) << "source " << source;
        if (expected.count(source + 1) == 0) {
            EXPECT_TRUE(successors(index, source + 1).empty()) << "source " << source + 1;
        }
    }
    bool anyShared = false;
    for (const auto& [target, count] : nbIncoming) {
        anyShared |= count >= 2;
        EXPECT_EQ(index.isShared(target), count >= 2) << "target " << target;
        if (nbIncoming.count(target + 1) == 0) {
            EXPECT_FALSE(index.isShared(target + 1)) << "target " << target + 1;
        }
    }
    EXPECT_EQ(index.hasSharedWorld(), anyShared);
}

TEST(EdgeIndex, EmptyRelationHasNoSuccessors) {
    EdgeIndex index;
    index.finish();
    EXPECT_EQ(index.nbEdges(), 0u);
    EXPECT_TRUE(successors(index, 0).empty());
    EXPECT_TRUE(successors(index, 4294967295u).empty());
    EXPECT_FALSE(index.isShared(0));
    EXPECT_FALSE(index.isShared(4294967295u));
    EXPECT_FALSE(index.hasSharedWorld());
}

// A world reached twice makes the relation shared, among compact worlds or far beyond them.
TEST(EdgeIndex, TellsWhetherAnyWorldIsShared) {
    expectIndexOf({{0, 1}, {0, 2}, {1, 3}, {2, 4}}, true);
    expectIndexOf({{0, 1}, {0, 2}, {1, 3}, {2, 3}}, true);
    expectIndexOf({{0, 4000000000u}, {1, 4000000000u}}, true);
    expectIndexOf({{0, 4000000000u}, {1, 4000000001u}, {2, 1}}, true);
}

TEST(EdgeIndex, EdgesInOrderOfTheirSources) {
    expectIndexOf({{0, 1}, {0, 2}, {1, 3}, {1, 3}, {4, 0}, {4, 4294967295u}, {7, 1}}, true);
}

TEST(EdgeIndex, EdgesOutOfOrderKeepTheirOrderWithinEachSource) {
    expectIndexOf({{2, 5}, {0, 1}, {2, 6}, {1, 7}, {0, 3}, {2, 5}, {0, 1}}, true);
}

TEST(EdgeIndex, FarSourcesAreIndexedSparsely) {
    expectIndexOf({{0, 1}, {2000000000, 2}, {0, 3}, {4294967295u, 0}, {2000000000, 1}}, false);
    expectIndexOf({{3000000000u, 1}, {3000000000u, 2}, {3000000001u, 1}}, false);
}

TEST(EdgeIndex, FarSourceAfterEdgesInOrderIsIndexedSparsely) {
    expectIndexOf({{0, 1}, {1, 2}, {2, 3}, {100000000, 4}}, false);
}

TEST(EdgeIndex, FarTargetsAreSharedLikeNearOnes) {
    expectIndexOf(
        {{0, 4000000000u}, {1, 4000000000u}, {1, 3999999999u}, {2, 0}, {3, 0}, {3, 4294967295u}},
        true);
}

TEST(EdgeIndex, TreeOfManyWorldsInEveryOrder) {
    Edges byParent;
    for (uint32_t child = 1; child < 20000; ++child)
        byParent.push_back({(child - 1) / 3, child});
    expectIndexOf(byParent, true);
    Edges shuffled = byParent;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    expectIndexOf(shuffled, true);
    Edges reversed(byParent.rbegin(), byParent.rend());
    expectIndexOf(reversed, true);
}

} // namespace
