#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/EdgeIndex.h"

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

void expectSameIndex(const EdgeIndex& got, const EdgeIndex& expected, const Edges& edges,
                     const std::string& how) {
    EXPECT_EQ(got.nbEdges(), expected.nbEdges()) << how;
    EXPECT_EQ(got.hasDenseIndex(), expected.hasDenseIndex()) << how;
    EXPECT_EQ(got.hasSharedWorld(), expected.hasSharedWorld()) << how;
    for (const auto& [source, target] : edges) {
        for (uint32_t world : {source, target, source + 1, target + 1}) {
            EXPECT_EQ(successors(got, world), successors(expected, world)) << how;
            EXPECT_EQ(got.isShared(world), expected.isShared(world)) << how;
        }
    }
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
            expectSameIndex(whole, one, edges, "cut after " + std::to_string(cut));
        }
    }
}

// How the reader may hand the edges over: a part of n edges filled apart and appended (n > 0),
// an empty part (0), or n edges added to the whole index itself (-n). The edges the pieces
// leave go in one last part.
using Pieces = std::vector<int>;

// Which parts mark their targets before they are appended.
enum class Marking { none, every, allButTheSecond };

// Fills an index the way pieces say; after every piece, it counts the edges given so far.
void fillInPieces(EdgeIndex& whole, const Edges& edges, const Pieces& pieces,
                  Marking marking = Marking::none) {
    int nbParts = 0;
    std::size_t next = 0;
    auto giveTo = [&](EdgeIndex& index, std::size_t count) {
        for (std::size_t end = std::min(edges.size(), next + count); next < end; ++next)
            index.add(edges[next].first, edges[next].second);
    };
    Pieces all = pieces;
    all.push_back(int(edges.size()));
    for (int piece : all) {
        if (piece < 0) {
            giveTo(whole, std::size_t(-piece));
        } else {
            EdgeIndex apart;
            apart.keepArrivalOrder();
            giveTo(apart, std::size_t(piece));
            ++nbParts;
            if (marking == Marking::every || (marking == Marking::allButTheSecond && nbParts != 2))
                apart.markTargets();
            apart.appendTo(whole);
            EXPECT_EQ(apart.nbEdges(), 0u);
        }
        EXPECT_EQ(whole.nbEdges(), next) << "after a piece of " << piece;
    }
}


// Edges handed over in pieces, whether the whole index is still in order or gathers them, and
// whether the parts marked their targets or not, are indexed as one index fed every edge
// indexes them.
TEST(EdgeIndex, EdgesHandedOverInPiecesAreIndexedAsOneIndexWould) {
    const Edges inOrder = {{0, 1}, {0, 2}, {1, 3}, {1, 3}, {2, 4}, {4, 5}, {4, 6}, {4, 7},
                           {7, 1}, {8, 8}, {8, 9}, {12, 2}, {13, 0}, {13, 4}};
    Edges brokenOnce = inOrder; // the order breaks at the edge after the seventh
    brokenOnce.insert(brokenOnce.begin() + 7, {1, 9});
    Edges outOfOrder = inOrder;
    std::shuffle(outOfOrder.begin(), outOfOrder.end(), std::mt19937(3));
    Edges farSources = outOfOrder; // too far for a dense index
    farSources.insert(farSources.begin() + 5, {3000000000u, 2});
    farSources.push_back({4294967295u, 3000000000u});
    Edges farAfterOrder = inOrder; // in order, but the far source is beyond a dense index
    farAfterOrder.push_back({100000000, 4});
    const Edges tree = {{0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 6}, {3, 7},
                        {5, 8}, {5, 9}, {6, 10}, {8, 11}, {9, 12}, {9, 13}, {12, 14}};
    Edges treeMetAgain = tree; // every target above those before it, but for two
    treeMetAgain.insert(treeMetAgain.begin() + 9, {5, 9});
    treeMetAgain.push_back({13, 2});
    Edges farTarget = inOrder; // in order, and one target too far for the marks
    farTarget.insert(farTarget.begin() + 9, {7, 4000000000u});
    farTarget.push_back({13, 4000000000u});
    const struct {
        const char* name;
        Edges edges;
    } shapes[] = {{"in order", inOrder},
                  {"broken once", brokenOnce},
                  {"out of order", outOfOrder},
                  {"far sources", farSources},
                  {"a far source after edges in order", farAfterOrder},
                  {"in order, a far target", farTarget},
                  {"a tree in order", tree},
                  {"a tree in order, two worlds reached again", treeMetAgain}};
    const Pieces ways[] = {
        {},                         // one part
        {3, 4, 2, 5},               // parts only
        {-2, 3, -1, 4, -3, 2},      // parts and edges added between them
        {0, 0, 5, 0, -1, 0, 3, 0},  // empty parts everywhere
        {-7, 0, 1, 1, -1, 1},       // edges added first, then parts of one edge
        {6, -4, 6},                 // the order breaks inside a part or among added edges
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // many parts of one edge
    };
    for (const auto& shape : shapes) {
        EdgeIndex one;
        for (const auto& [source, target] : shape.edges)
            one.add(source, target);
        one.finish();
        for (std::size_t way = 0; way < std::size(ways); ++way) {
            for (Marking marking : {Marking::none, Marking::every, Marking::allButTheSecond}) {
                for (unsigned nbThreads : {0u, 4u}) {
                    EdgeIndex whole;
                    fillInPieces(whole, shape.edges, ways[way], marking);
                    whole.finish(nbThreads);
                    expectSameIndex(whole, one, shape.edges,
                                    std::string(shape.name) + ", way " + std::to_string(way) +
                                        ", marking " + std::to_string(int(marking)) + ", " +
                                        std::to_string(nbThreads) + " threads");
                }
            }
        }
    }
}

// A whole index kept in arrival order from the start gathers every piece too.
TEST(EdgeIndex, WholeKeptInArrivalOrderGathersThePieces) {
    const Edges edges = {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 0}, {5, 5}};
    EdgeIndex one;
    for (const auto& [source, target] : edges)
        one.add(source, target);
    one.finish();
    EdgeIndex whole;
    whole.keepArrivalOrder();
    fillInPieces(whole, edges, {2, -1, 0, 2});
    whole.finish();
    expectSameIndex(whole, one, edges, "kept in arrival order");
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
