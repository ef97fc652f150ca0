// Many edges out of order are grouped and searched for shared targets on threads, slice by
// slice; the index must be the one a single pass builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "DeterministicRandom.h"
#include "model/EdgeIndex.h"

namespace {

struct Shape {
    const char* name;
    uint32_t nbSources;
    uint32_t nbTargets;   // targets drawn below this, or each target once when 0
    uint32_t farTargets;  // every so many edges, a target beyond the compact range (0: none)
};

void fill(EdgeIndex& index, const Shape& shape, std::size_t nbEdges) {
    DeterministicRandom random(nbEdges + shape.nbSources);
    for (std::size_t i = 0; i < nbEdges; ++i) {
        uint32_t target = shape.nbTargets == 0 ? uint32_t(i) : random.below(shape.nbTargets);
        if (shape.farTargets != 0 && i % shape.farTargets == 0)
            target = 4000000000u + random.below(3);
        index.add(random.below(shape.nbSources), target);
    }
}

TEST(EdgeGrouping, OnThreadsAsInOnePass) {
    const std::size_t nbEdges = std::size_t(1) << 20; // enough for several slices
    const Shape shapes[] = {
        {"few sources, targets met again", 1000, 5000, 0},
        {"every target once", 300, 0, 0},
        {"far targets among near ones", 64, 1u << 20, 1000},
        {"the counts of slices too large to pay", 1u << 19, 1u << 19, 0},
    };
    for (const Shape& shape : shapes) {
        for (unsigned nbThreads : {1u, 3u, 7u}) {
            EdgeIndex alone, sliced;
            fill(alone, shape, nbEdges);
            fill(sliced, shape, nbEdges);
            alone.finish(0);
            sliced.finish(nbThreads);
            const std::string how = std::string(shape.name) + ", " +
                                    std::to_string(nbThreads) + " threads";
            ASSERT_EQ(sliced.nbEdges(), alone.nbEdges()) << how;
            EXPECT_EQ(sliced.hasSharedWorld(), alone.hasSharedWorld()) << how;
            int nbWrong = 0;
            for (uint32_t world = 0; world <= shape.nbSources; ++world) {
                const Successors expected = alone.successorsOf(world);
                const Successors got = sliced.successorsOf(world);
                nbWrong += std::vector<uint32_t>(got.begin(), got.end()) !=
                           std::vector<uint32_t>(expected.begin(), expected.end());
            }
            const uint32_t lastTarget = shape.nbTargets == 0 ? uint32_t(nbEdges) : shape.nbTargets;
            for (uint32_t target = 0; target <= lastTarget; ++target)
                nbWrong += sliced.isShared(target) != alone.isShared(target);
            for (uint32_t far = 4000000000u; far < 4000000003u; ++far)
                nbWrong += sliced.isShared(far) != alone.isShared(far);
            EXPECT_EQ(nbWrong, 0) << how;
        }
    }
}

using Edges = std::vector<std::pair<uint32_t, uint32_t>>;

// The reader's way: parts of a few thousand edges read apart, their targets marked, appended in
// turn, and now and then an edge added to the whole index between two parts, or an empty part.
void fillInParts(EdgeIndex& whole, const Edges& edges) {
    DeterministicRandom random(edges.size());
    for (std::size_t next = 0; next < edges.size();) {
        const uint32_t draw = random.below(8);
        if (draw == 0) {
            whole.add(edges[next].first, edges[next].second);
            ++next;
            continue;
        }
        EdgeIndex part;
        part.keepArrivalOrder();
        const std::size_t end =
            draw == 1 ? next : std::min(edges.size(), next + 1 + random.below(40000));
        for (; next < end; ++next)
            part.add(edges[next].first, edges[next].second);
        part.markTargets();
        part.appendTo(whole);
    }
}

// Differences between two indexes, over the given worlds.
int nbDifferences(const EdgeIndex& got, const EdgeIndex& expected,
                  const std::vector<uint32_t>& worlds) {
    int nbWrong = got.nbEdges() != expected.nbEdges();
    nbWrong += got.hasDenseIndex() != expected.hasDenseIndex();
    nbWrong += got.hasSharedWorld() != expected.hasSharedWorld();
    for (uint32_t world : worlds) {
        const Successors want = expected.successorsOf(world);
        const Successors have = got.successorsOf(world);
        nbWrong += !std::equal(have.begin(), have.end(), want.begin(), want.end());
        nbWrong += got.isShared(world) != expected.isShared(world);
    }
    return nbWrong;
}

// Edges kept in the parts they came in are grouped, with threads or without, as a single index
// fed every edge groups them; so are edges in order, indexed part by part as they come, their
// shared worlds found from the parts' marks when the targets lie close together.
TEST(EdgeGrouping, FromPartsAsFromOneIndex) {
    const std::size_t nbEdges = std::size_t(1) << 20;
    const uint32_t nbTargets = 1u << 20;
    const uint32_t farSource = 3000000000u;
    std::vector<uint32_t> worlds; // every source and target, and the worlds next to them
    for (uint32_t world = 0; world <= nbTargets; ++world)
        worlds.push_back(world);
    for (uint32_t world = farSource; world <= farSource + 1000; ++world)
        worlds.push_back(world);
    const struct {
        const char* name;
        uint32_t nbSources;   // drawn below this, or in order, two edges each, when 0
        uint32_t farSources;  // every so many edges, a source beyond the compact range (0: none)
        uint32_t breakAt;     // in order: from this edge on, sources start again at 0 (0: never)
        uint32_t nearTargets; // 0: targets anywhere; 1: edge i leads to i + 1, as in a tree;
                              // more: to one of so many worlds from i / 2 on
    } shapes[] = {
        {"few sources", 1000, 0, 0, 0},
        {"many sources", 1u << 19, 0, 0, 0},
        {"far sources", 5000, 100, 0, 0},
        {"in order", 0, 0, 0, 0},
        {"in order, broken midway", 0, 0, 700001, 0},
        {"a tree in order", 0, 0, 0, 1},
        {"in order, targets met again nearby", 0, 0, 0, 1000},
    };
    for (const auto& shape : shapes) {
        DeterministicRandom random(shape.nbSources + shape.breakAt);
        Edges edges;
        for (uint32_t i = 0; i < nbEdges; ++i) {
            uint32_t source = shape.nbSources == 0 ? i / 2 : random.below(shape.nbSources);
            if (shape.farSources != 0 && i % shape.farSources == 0)
                source = farSource + random.below(1000);
            if (shape.breakAt != 0 && i >= shape.breakAt)
                source -= shape.breakAt / 2;
            uint32_t target = random.below(nbTargets);
            if (shape.nearTargets == 1)
                target = i + 1;
            else if (shape.nearTargets > 1)
                target = i / 2 + random.below(shape.nearTargets);
            edges.push_back({source, target});
        }
        EdgeIndex one;
        for (const auto& [source, target] : edges)
            one.add(source, target);
        one.finish(0);
        for (unsigned nbThreads : {0u, 4u}) {
            EdgeIndex whole;
            fillInParts(whole, edges);
            ASSERT_EQ(whole.nbEdges(), edges.size()) << shape.name;
            whole.finish(nbThreads);
            EXPECT_EQ(nbDifferences(whole, one, worlds), 0)
                << shape.name << ", " << nbThreads << " threads";
        }
    }
}

TEST(EdgeGrouping, NoSharedTargetOnAnySlice) {
    EdgeIndex index;
    fill(index, {"every target once", 300, 0, 0}, std::size_t(1) << 20);
    index.finish(3);
    EXPECT_FALSE(index.hasSharedWorld());
}

} // namespace

namespace {

TEST(EdgeGrouping, AnIndexKeptInArrivalOrderMayHaveNoEdge) {
    EdgeIndex index;
    index.keepArrivalOrder();
    index.finish(2);
    EXPECT_EQ(index.nbEdges(), 0u);
    EXPECT_EQ(index.successorsOf(0).count, 0u);
    EXPECT_FALSE(index.hasSharedWorld());
}

} // namespace
