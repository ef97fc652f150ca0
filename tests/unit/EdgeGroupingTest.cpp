// Many edges out of order are grouped and searched for shared targets on threads, slice by
// slice; the index must be the one a single pass builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeterministicRandom.h"
#include "EdgeIndex.h"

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
