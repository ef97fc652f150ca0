#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/Valuations.h"

namespace {

// Stores literals as one world, the way a line of nbLineBytes bytes would.
void addWorld(Valuations& valuations, const std::vector<int32_t>& literals,
              std::size_t nbLineBytes) {
    Valuations::OpenWorld world = valuations.beginWorld(nbLineBytes);
    uint32_t largestInRun = 0;
    for (int32_t literal : literals) {
        const uint32_t variable = literal < 0 ? uint32_t(-int64_t(literal)) : uint32_t(literal);
        valuations.set(world, variable, literal < 0);
        if (variable <= world.nbRun)
            largestInRun = std::max(largestInRun, variable);
    }
    valuations.endWorld(world, largestInRun);
}

TEST(Valuations, WorldsWithoutStoredLineHaveNoValues) {
    Valuations valuations;
    EXPECT_EQ(valuations.nbStoredWorlds(), 0u);
    EXPECT_EQ(valuations.valueOf(0, 1), 0);
    addWorld(valuations, {1}, 4);
    EXPECT_EQ(valuations.nbStoredWorlds(), 1u);
    EXPECT_EQ(valuations.valueOf(0, 1), 1);
    EXPECT_EQ(valuations.valueOf(1, 1), 0);
}

TEST(Valuations, CompactVariablesAreStoredDenselyUpToTheLargest) {
    Valuations valuations;
    valuations.expectVariables(3);
    addWorld(valuations, {1, -3}, 8);
    addWorld(valuations, {-5, 2}, 8); // beyond the expected three
    addWorld(valuations, {}, 2);
    for (std::size_t world = 0; world < 3; ++world)
        EXPECT_TRUE(valuations.isDense(world)) << world;
    EXPECT_EQ(valuations.valueOf(0, 1), 1);
    EXPECT_EQ(valuations.valueOf(0, 2), 0);
    EXPECT_EQ(valuations.valueOf(0, 3), -1);
    EXPECT_EQ(valuations.valueOf(0, 4), 0);
    EXPECT_EQ(valuations.valueOf(1, 5), -1);
    EXPECT_EQ(valuations.valueOf(1, 2), 1);
    EXPECT_EQ(valuations.valueOf(1, 3), 0);
    EXPECT_EQ(valuations.valueOf(1, 6), 0);
    EXPECT_EQ(valuations.valueOf(2, 1), 0);
}

TEST(Valuations, FarVariablesAreStoredSparselyWithTheLastValueOfEach) {
    Valuations valuations;
    valuations.expectVariables(4);
    addWorld(valuations, {2, 1000000, -2147483647, -1000000, 4, -2, 3000000, 999999}, 60);
    addWorld(valuations, {-1}, 4);
    EXPECT_FALSE(valuations.isDense(0));
    EXPECT_TRUE(valuations.isDense(1));
    EXPECT_EQ(valuations.valueOf(0, 1000000), -1);
    EXPECT_EQ(valuations.valueOf(0, 2147483647), -1);
    EXPECT_EQ(valuations.valueOf(0, 2), -1);
    EXPECT_EQ(valuations.valueOf(0, 4), 1);
    EXPECT_EQ(valuations.valueOf(0, 3000000), 1);
    EXPECT_EQ(valuations.valueOf(0, 999999), 1);
    for (int32_t absent : {1, 3, 5, 999998, 1000001, 2147483646})
        EXPECT_EQ(valuations.valueOf(0, absent), 0) << absent;
    EXPECT_EQ(valuations.valueOf(1, 1), -1);
    EXPECT_EQ(valuations.valueOf(1, 1000000), 0);
}

// A few far literals are kept as the line gave them, many sorted: the last value of each
// counts either way, around the counts where one way gives way to another.
TEST(Valuations, SparseWorldsOfAnySizeKeepTheLastValueOfEach) {
    std::vector<int32_t> counts;
    for (int32_t nbDistinct = 1; nbDistinct <= 40; ++nbDistinct)
        counts.push_back(nbDistinct);
    for (int32_t nbDistinct : {62, 63, 64, 65, 200})
        counts.push_back(nbDistinct);
    for (int32_t nbDistinct : counts) {
        std::vector<int32_t> literals;
        for (int32_t i = 0; i < nbDistinct; ++i)
            literals.push_back((i % 2 == 0 ? 1 : -1) * (5000000 - 7919 * i));
        literals.push_back(-literals.front()); // the first variable again, with the other sign
        literals.push_back(3);
        literals.push_back(-1);
        Valuations valuations;
        valuations.expectVariables(4);
        addWorld(valuations, literals, 4 * literals.size());
        ASSERT_FALSE(valuations.isDense(0));
        EXPECT_EQ(valuations.valueOf(0, 5000000), -1) << nbDistinct;
        EXPECT_EQ(valuations.valueOf(0, 3), 1) << nbDistinct;
        EXPECT_EQ(valuations.valueOf(0, 1), -1) << nbDistinct;
        EXPECT_EQ(valuations.valueOf(0, 2), 0) << nbDistinct;
        for (int32_t i = 1; i < nbDistinct; ++i)
            EXPECT_EQ(valuations.valueOf(0, 5000000 - 7919 * i), i % 2 == 0 ? 1 : -1)
                << nbDistinct << " " << i;
        EXPECT_EQ(valuations.valueOf(0, 5000001), 0);
        EXPECT_EQ(valuations.valueOf(0, 4), 0);
    }
}

TEST(Valuations, DenseLimitFollowsTheLengthOfTheLine) {
    Valuations valuations;
    addWorld(valuations, {84}, 10); // within twice the line plus slack
    addWorld(valuations, {85}, 10); // beyond it
    addWorld(valuations, {-900}, 500);
    EXPECT_TRUE(valuations.isDense(0));
    EXPECT_FALSE(valuations.isDense(1));
    EXPECT_TRUE(valuations.isDense(2));
    EXPECT_EQ(valuations.valueOf(0, 84), 1);
    EXPECT_EQ(valuations.valueOf(1, 85), 1);
    EXPECT_EQ(valuations.valueOf(2, 900), -1);
}

TEST(Valuations, RunsTakeNoMoreThanWhatTheLinesStored) {
    Valuations valuations;
    valuations.expectVariables(2147483647);
    addWorld(valuations, {1, -2}, 8);
    EXPECT_EQ(valuations.nbArenaBytes(), 2u);
    addWorld(valuations, {}, 4);
    EXPECT_EQ(valuations.nbArenaBytes(), 2u);
    addWorld(valuations, {2147483647}, 14);
    EXPECT_EQ(valuations.nbArenaBytes(), 2u + 4u);
    // A few far literals are kept as the line gave them, a variable named again too.
    addWorld(valuations, {-3, 3, 1000000000, -1000000000}, 40);
    EXPECT_EQ(valuations.nbArenaBytes(), 2u + 4u + 12u);
    EXPECT_EQ(valuations.valueOf(3, 3), 1);
    EXPECT_EQ(valuations.valueOf(3, 1000000000), -1);
    // Records of variables up to 32767 take 16 bits; one larger variable makes them all 32.
    addWorld(valuations, {-3, 32767, -300}, 14);
    EXPECT_EQ(valuations.nbArenaBytes(), 2u + 4u + 12u + 6u);
    addWorld(valuations, {-3, 32768, -300}, 14);
    EXPECT_EQ(valuations.nbArenaBytes(), 2u + 4u + 12u + 6u + 12u);
    for (std::size_t world : {4, 5}) {
        EXPECT_FALSE(valuations.isDense(world));
        EXPECT_EQ(valuations.valueOf(world, 3), -1) << world;
        EXPECT_EQ(valuations.valueOf(world, 300), -1) << world;
        EXPECT_EQ(valuations.valueOf(world, 32767), world == 4 ? 1 : 0);
        EXPECT_EQ(valuations.valueOf(world, 32768), world == 5 ? 1 : 0);
        EXPECT_EQ(valuations.valueOf(world, 1), 0);
    }
}

TEST(Valuations, RejectsVariablesOutsideTheRange) {
    Valuations valuations;
    valuations.expectVariables(2);
    addWorld(valuations, {1, 2}, 6);
    EXPECT_EQ(valuations.valueOf(0, 0), 0);
    EXPECT_EQ(valuations.valueOf(0, -1), 0);
    EXPECT_EQ(valuations.valueOf(0, -2147483647 - 1), 0);
    EXPECT_EQ(valuations.valueOf(0, 3), 0);
}

TEST(Valuations, ManyWorldsKeepTheirOwnRuns) {
    Valuations valuations;
    valuations.expectVariables(10);
    for (int32_t world = 0; world < 1000; ++world) {
        std::vector<int32_t> literals;
        for (int32_t variable = 1; variable <= world % 13; ++variable)
            literals.push_back((variable + world) % 2 == 0 ? variable : -variable);
        if (world % 100 == 7)
            literals.push_back(50000000 + world); // a sparse world now and then
        addWorld(valuations, literals, 40);
    }
    int nbWrong = 0;
    for (int32_t world = 0; world < 1000; ++world) {
        for (int32_t variable = 1; variable <= 14; ++variable) {
            int expected = variable > world % 13 ? 0 : (variable + world) % 2 == 0 ? 1 : -1;
            nbWrong += valuations.valueOf(std::size_t(world), variable) != expected;
        }
        nbWrong += valuations.valueOf(std::size_t(world), 50000000 + world) != (world % 100 == 7);
    }
    EXPECT_EQ(nbWrong, 0);
}

// Each world is read into one reused run and packed into bits: runs of every length, written in
// the run or beyond it, sparse ones between them, keep exactly their own values.
TEST(Valuations, PackedRunsKeepEveryValueAndNothingOfTheWorldBefore) {
    Valuations valuations;
    valuations.expectVariables(40);
    std::vector<std::vector<int32_t>> worlds;
    for (int32_t length = 0; length <= 140; ++length) {
        std::vector<int32_t> literals;
        for (int32_t variable = length; variable >= 1; variable -= 1 + variable % 3)
            literals.push_back((variable * 7 + length) % 5 < 2 ? -variable : variable);
        worlds.push_back(literals);
        if (length % 10 == 0) { // sparse, with values the next world mostly lacks
            std::vector<int32_t> sparse{-(2000000000 - length)};
            for (int32_t variable = 1; variable <= 40; ++variable)
                sparse.push_back(-variable);
            worlds.push_back(sparse);
        }
    }
    for (const std::vector<int32_t>& literals : worlds)
        addWorld(valuations, literals, 200);
    int nbWrong = 0;
    for (std::size_t world = 0; world < worlds.size(); ++world) {
        std::vector<int> expected(150, 0);
        for (int32_t literal : worlds[world])
            if (literal > -150 && literal < 150)
                expected[std::size_t(literal < 0 ? -literal : literal)] = literal < 0 ? -1 : 1;
        for (int32_t variable = 1; variable < 150; ++variable)
            nbWrong += valuations.valueOf(world, variable) != expected[std::size_t(variable)];
    }
    EXPECT_EQ(nbWrong, 0);
}

// Worlds of every kind: dense, empty, sparse (far beyond what the line could fill, in records
// of 16 bits or 32), and dense beyond the expected variables.
std::vector<std::vector<int32_t>> worldsOfEveryKind() {
    return {
        {30000}, {1, -3}, {},        {-2000000000, 2}, {5, -1}, {-30000, 7}, {3000000, -3000001, 4},
        {-7},    {},      {2, 2, -2}};
}

// The values of every world and how it keeps them, as storing them all in one would give.
void expectSameWorlds(const Valuations& appended, const Valuations& whole, std::size_t nbWorlds) {
    ASSERT_EQ(appended.nbStoredWorlds(), nbWorlds);
    ASSERT_EQ(whole.nbStoredWorlds(), nbWorlds);
    for (std::size_t world = 0; world < nbWorlds + 1; ++world) {
        EXPECT_EQ(appended.isDense(world), whole.isDense(world)) << "world " << world;
        for (int32_t variable : {1, 2, 3, 4, 5, 6, 7, 8, 30000, 3000000, 3000001, 2000000000})
            EXPECT_EQ(appended.valueOf(world, variable), whole.valueOf(world, variable))
                << "world " << world << ", variable " << variable;
    }
}

// Worlds filled apart from the world after the last one here, then appended, are what storing
// them all in one gives, wherever the cut falls; the later ones are emptied.
TEST(Valuations, AppendedWorldsKeepTheirValuesAndHowTheyAreStored) {
    const std::vector<std::vector<int32_t>> worlds = worldsOfEveryKind();
    Valuations whole;
    whole.expectVariables(4);
    for (const std::vector<int32_t>& literals : worlds)
        addWorld(whole, literals, 4 * literals.size() + 2);
    for (std::size_t cut = 0; cut <= worlds.size(); ++cut) {
        for (std::size_t secondCut = cut; secondCut <= worlds.size(); ++secondCut) {
            Valuations parts[3];
            const std::size_t ends[] = {cut, secondCut, worlds.size()};
            for (std::size_t part = 0, world = 0; part < 3; ++part) {
                parts[part].expectVariables(4);
                for (; world < ends[part]; ++world)
                    addWorld(parts[part], worlds[world], 4 * worlds[world].size() + 2);
            }
            parts[0].append(parts[1]);
            parts[0].append(parts[2]);
            SCOPED_TRACE("cut after " + std::to_string(cut) + " and " + std::to_string(secondCut));
            expectSameWorlds(parts[0], whole, worlds.size());
            EXPECT_EQ(parts[0].nbArenaBytes(), whole.nbArenaBytes());
            EXPECT_EQ(parts[1].nbStoredWorlds(), 0u);
            EXPECT_EQ(parts[2].nbArenaBytes(), 0u);
        }
    }
}

TEST(Valuations, AppendingIntoNothingOrNothingAtAll) {
    const std::vector<std::vector<int32_t>> worlds = worldsOfEveryKind();
    Valuations whole, later, nothing;
    for (const std::vector<int32_t>& literals : worlds) {
        addWorld(whole, literals, 4 * literals.size() + 2);
        addWorld(later, literals, 4 * literals.size() + 2);
    }
    Valuations into;
    into.append(later);
    expectSameWorlds(into, whole, worlds.size());
    into.append(nothing);
    expectSameWorlds(into, whole, worlds.size());
    Valuations none;
    none.append(nothing);
    EXPECT_EQ(none.nbStoredWorlds(), 0u);
    EXPECT_EQ(none.valueOf(0, 1), 0);
    // The worlds stored after an append follow the appended ones.
    addWorld(into, {-6}, 4);
    EXPECT_EQ(into.nbStoredWorlds(), worlds.size() + 1);
    EXPECT_EQ(into.valueOf(worlds.size(), 6), -1);
    EXPECT_EQ(into.valueOf(worlds.size() - 1, 2), -1);
}

} // namespace
