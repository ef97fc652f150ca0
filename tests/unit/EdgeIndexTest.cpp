#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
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

// An index filled apart in arrival order and appended to another gives, once finished, what
// one index fed every edge gives: for each way the edges may come and wherever the cut falls.
TEST(EdgeIndex, EdgesFilledApartAndAppendedAreIndexedAsOneIndexWould) {
    const Edges shapes[] = {
        {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {3, 6}, {5, 7}}, // in order of their sources
        {{2, 5}, {0, 1}, {2, 6}, {1, 7}, {0, 3}, {2, 5}, {0, 1}}, // out of order
        {{0, 1}, {1, 2}, {2000000000, 3}, {0, 4}, {4294967295u, 0}, {1, 1}}, // far sources
    };
    for (const Edges& edges : shapes) {
        EdgeIndex one;
        for (const auto& [source, target] : edges)
            one.add(source, target);
        one.finish();
        for (std::size_t cut = 0; cut <= edges.size(); ++cut) {
            EdgeIndex whole, apart;
            apart.keepArrivalOrder();
            for (std::size_t edge = 0; edge < edges.size(); ++edge)
                (edge < cut ? whole : apart).add(edges[edge].first, edges[edge].second);
            apart.appendTo(whole);
            EXPECT_EQ(apart.nbEdges(), 0u);
            whole.finish();
            const std::string how = "cut after " + std::to_string(cut);
            EXPECT_EQ(whole.nbEdges(), one.nbEdges()) << how;
            EXPECT_EQ(whole.hasDenseIndex(), one.hasDenseIndex()) << how;
            EXPECT_EQ(whole.hasSharedWorld(), one.hasSharedWorld()) << how;
            for (const auto& [source, target] : edges) {
                for (uint32_t world : {source, target, source + 1, target + 1}) {
                    EXPECT_EQ(successors(whole, world), successors(one, world)) << how;
                    EXPECT_EQ(whole.isShared(world), one.isShared(world)) << how;
                }
            }
        }
    }
}

// Blocks read apart one after another, each appended in turn, as the reader joins them.
TEST(EdgeIndex, ManyIndexesAppendedInTurnKeepTheArrivalOrder) {
    Edges edges;
    std::mt19937 random(11);
    for (uint32_t edge = 0; edge < 3000; ++edge)
        edges.push_back({uint32_t(random() % 200), uint32_t(random() % 300)});
    EdgeIndex whole;
    for (std::size_t from = 0; from < edges.size(); from += 1 + from % 97) {
        EdgeIndex apart;
        apart.keepArrivalOrder();
        for (std::size_t edge = from; edge < std::min(edges.size(), from + 1 + from % 97); ++edge)
            apart.add(edges[edge].first, edges[edge].second);
        apart.appendTo(whole);
    }
    whole.finish();
    std::map<uint32_t, std::vector<uint32_t>> expected;
    for (const auto& [source, target] : edges)
        expected[source].push_back(target);
    EXPECT_EQ(whole.nbEdges(), edges.size());
    for (const auto& [source, targets] : expected)
        EXPECT_EQ(successors(whole, source), targets) << "source " << source;
}

} // namespace
