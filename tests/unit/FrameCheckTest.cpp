// The frame conditions of each logic, the first violation of a relation, and the smallest
// closure that meets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameConditionsOracle.h"
#include "logic/Closure.h"
#include "logic/EdgeMembership.h"
#include "logic/FrameCheck.h"

namespace {

using Lists = std::vector<std::vector<uint32_t>>;

TEST(LogicTest, NamesEachLogicAndItsConditions) {
    for (Logic logic : allLogics)
        EXPECT_EQ(logicNamed(nameOf(logic)), logic);
    EXPECT_EQ(logicNamed("s4"), std::nullopt);
    EXPECT_EQ(logicNamed("S4 "), std::nullopt);
    EXPECT_EQ(logicNamed(""), std::nullopt);
    const FrameConditions kd45 = conditionsOf(Logic::KD45);
    EXPECT_TRUE(kd45.serial && kd45.transitive && kd45.euclidean);
    EXPECT_FALSE(kd45.reflexive || kd45.symmetric);
    const FrameConditions s5 = conditionsOf(Logic::S5);
    EXPECT_TRUE(s5.reflexive && s5.symmetric && s5.transitive);
    const FrameConditions k = conditionsOf(Logic::K);
    EXPECT_FALSE(k.serial || k.reflexive || k.symmetric || k.transitive || k.euclidean);
}

// The worlds of a relation are those edges start from and lead to, and world 0; numbered by
// their own numbers while these lie close together, by position otherwise.
TEST(RelationTest, NumbersWorldsApartOnlyWhenTheyLieFarFromOneAnother) {
    const Lists close = {{0, 2}, {}, {}, {}};
    const Relation near(close);
    EXPECT_EQ(near.nbDeclared(), 4u);
    EXPECT_EQ(near.nbWorlds(), 3u);
    EXPECT_EQ(near.worldOf(2), 2u);
    EXPECT_EQ(near.extent(), 3u);
    EXPECT_EQ(near.sources(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(near.successorsOf(0).first, close[0].data()); // a view, not a copy

    const Lists far = {{1, 4000000000u, 1}, {}, {}};
    const Relation apart(far);
    ASSERT_EQ(apart.nbWorlds(), 3u); // w0, w1 and w4000000000
    EXPECT_EQ(apart.worldOf(1), 1u);
    EXPECT_EQ(apart.worldOf(2), 4000000000u);
    const Successors successors = apart.successorsOf(0);
    EXPECT_EQ(std::vector<uint32_t>(successors.begin(), successors.end()),
              (std::vector<uint32_t>{1, 2, 1}));
    EXPECT_EQ(apart.successorsOf(2).count, 0u);
    EXPECT_EQ(apart.extent(), 4000000001u);

    EXPECT_EQ(Relation(Lists{}).nbWorlds(), 0u);
    EXPECT_EQ(Relation(Lists{{}, {}}).nbWorlds(), 1u); // world 0 alone
}

struct ViolationCase {
    const char* name;
    Logic logic;
    Lists successors;
    const char* description; // "" when the relation meets the conditions
    std::vector<FrameViolation::Edge> edges;
};

TEST(FrameCheckTest, FindsTheFirstViolation) {
    const ViolationCase cases[] = {
        {"serial", Logic::KD, {{1}, {0}, {}, {}}, "it is not serial, w2 has no successor", {}},
        {"reflexive", Logic::KT, {{0, 1}, {1}, {0}, {3}}, "it is not reflexive, w2 has no edge to itself", {}},
        {"reflexive before transitive", Logic::S4, {{1}, {2}, {2}}, "it is not reflexive, w0 has no edge to itself", {}},
        {"symmetric", Logic::KB, {{1, 2}, {0}, {1}}, "it is not symmetric, w0 -> w2 but no edge w2 -> w0", {{0, 1}}},
        {"transitive", Logic::K4, {{1, 1, 3}, {3, 2}, {}, {}}, "it is not transitive, w0 -> w1 -> w2 but no edge w0 -> w2", {{0, 0}, {1, 1}}},
        {"transitive through a loop", Logic::K4, {{0, 1}, {2}, {2}}, "it is not transitive, w0 -> w1 -> w2 but no edge w0 -> w2", {{0, 1}, {1, 0}}},
        {"Euclidean", Logic::K5, {{1, 2}, {1, 2}, {2}}, "it is not Euclidean, w0 -> w2 and w0 -> w1 but no edge w2 -> w1", {{0, 1}, {0, 0}}},
        {"Euclidean loop", Logic::K5, {{1}, {}}, "it is not Euclidean, w0 -> w1 but no edge w1 -> w1", {{0, 0}}},
        {"Euclidean loop after a repetition", Logic::K5, {{1, 1}, {0}}, "it is not Euclidean, w0 -> w1 but no edge w1 -> w1", {{0, 0}}},
        // A world beyond the lists has no successors, and only the worlds edges lead to count.
        {"serial beyond", Logic::KD, {{9, 4}}, "it is not serial, w4 has no successor", {}},
        {"reflexive beyond", Logic::KT, {{0, 2}}, "it is not reflexive, w2 has no edge to itself", {}},
        {"reflexive beyond the numbers", Logic::KT, {{0, 4294967295u}, {1}}, "it is not reflexive, w4294967295 has no edge to itself", {}},
        {"symmetric beyond", Logic::KB, {{0, 7}}, "it is not symmetric, w0 -> w7 but no edge w7 -> w0", {{0, 1}}},
        {"transitive beyond", Logic::K4, {{1}, {2000000000u}}, "it is not transitive, w0 -> w1 -> w2000000000 but no edge w0 -> w2000000000", {{0, 0}, {1, 0}}},
        {"transitive beyond met", Logic::K4, {{1, 2000000000u}, {2000000000u}}, "", {}},
        {"Euclidean beyond", Logic::K5, {{0, 5}}, "it is not Euclidean, w0 -> w5 and w0 -> w0 but no edge w5 -> w0", {{0, 1}, {0, 0}}},
        {"no class shared through the worlds beyond", Logic::K4, {{1, 2, 3}, {3}, {4}}, "it is not transitive, w0 -> w2 -> w4 but no edge w0 -> w4", {{0, 1}, {2, 0}}},
        {"KD45 met", Logic::KD45, {{1, 2}, {1, 2}, {2, 1}}, "", {}},
        {"S5 met with repetitions", Logic::S5, {{0, 1, 1}, {1, 0}, {2}}, "", {}},
        {"K met by any relation", Logic::K, {{1}, {}}, "", {}},
    };
    for (const ViolationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FrameViolation> found =
            FrameCheck::firstViolation(Relation(c.successors), conditionsOf(c.logic));
        ASSERT_EQ(found.has_value(), *c.description != '\0');
        if (!found)
            continue;
        EXPECT_EQ(found->description(), c.description);
        ASSERT_EQ(found->edges.size(), c.edges.size());
        for (std::size_t i = 0; i < c.edges.size(); ++i) {
            EXPECT_EQ(found->edges[i].source, c.edges[i].source);
            EXPECT_EQ(found->edges[i].index, c.edges[i].index);
        }
    }
}

// Past the size of the rows of bits, the check works on sorted successor lists, with the same
// results.
TEST(FrameCheckTest, ChecksRelationsTooLargeForRowsOfBits) {
    const uint32_t n = 30000;
    static_assert(std::size_t(n) * n / 8 > EdgeMembership::mostRowBytes, "rows would fit");
    Lists chain(n), pairs(n);
    for (uint32_t world = 0; world < n; ++world) {
        chain[world] = {world};
        if (world + 1 < n)
            chain[world].push_back(world + 1);
        pairs[world] = {world ^ 1u, world, world ^ 1u};
    }
    const std::optional<FrameViolation> found =
        FrameCheck::firstViolation(Relation(chain), conditionsOf(Logic::S4));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->description(), "it is not transitive, w0 -> w1 -> w2 but no edge w0 -> w2");
    EXPECT_FALSE(FrameCheck::firstViolation(Relation(pairs), conditionsOf(Logic::S5)));
    EXPECT_FALSE(FrameCheck::firstViolation(Relation(pairs), conditionsOf(Logic::KD45)));
    pairs[n - 1] = {n - 1};
    const std::optional<FrameViolation> oneWay =
        FrameCheck::firstViolation(Relation(pairs), conditionsOf(Logic::KB));
    ASSERT_TRUE(oneWay.has_value());
    EXPECT_EQ(oneWay->description(),
              "it is not symmetric, w29998 -> w29999 but no edge w29999 -> w29998");
    chain[1].push_back(4000000000u);
    const std::optional<FrameViolation> beyond =
        FrameCheck::firstViolation(Relation(chain), conditionsOf(Logic::K4));
    ASSERT_TRUE(beyond.has_value());
    EXPECT_EQ(beyond->description(), "it is not transitive, w0 -> w1 -> w2 but no edge w0 -> w2");
    chain[0] = {0, 4000000000u};
    chain[1] = {1};
    const std::optional<FrameViolation> reflexive =
        FrameCheck::firstViolation(Relation(chain), conditionsOf(Logic::KT));
    ASSERT_TRUE(reflexive.has_value());
    EXPECT_EQ(reflexive->description(), "it is not reflexive, w4000000000 has no edge to itself");
}

// Every relation on three worlds, against the conditions read from their definitions.
TEST(FrameCheckTest, AgreesWithTheDefinitionsOnEveryRelationOfThreeWorlds) {
    for (uint64_t matrix = 0; matrix < 512; ++matrix) {
        SmallRelation relation{3, (matrix & 7) | ((matrix >> 3 & 7) << 8) | ((matrix >> 6) << 16)};
        const Lists lists = relation.lists();
        for (Logic logic : allLogics) {
            const std::optional<FrameViolation> found =
                FrameCheck::firstViolation(Relation(lists), conditionsOf(logic));
            ASSERT_EQ(!found.has_value(), relation.meets(conditionsOf(logic)))
                << nameOf(logic) << " " << matrix;
        }
    }
}

// The closure holds the relation and meets the conditions, and no relation between the two
// does both (for the conditions but seriality, that makes it the one smallest).
TEST(ClosureTest, IsTheSmallestRelationThatMeetsTheConditions) {
    for (uint64_t matrix = 0; matrix < 512; ++matrix) {
        SmallRelation relation{3, (matrix & 7) | ((matrix >> 3 & 7) << 8) | ((matrix >> 6) << 16)};
        for (Logic logic : allLogics) {
            const FrameConditions conditions = conditionsOf(logic);
            const std::optional<Lists> closed = Closure::of(Relation(relation.lists()), conditions);
            ASSERT_TRUE(closed.has_value());
            const SmallRelation closure = SmallRelation::of(*closed);
            SCOPED_TRACE(std::string(nameOf(logic)) + " " + std::to_string(matrix));
            ASSERT_TRUE(closure.meets(conditions));
            ASSERT_EQ(closure.bits & relation.bits, relation.bits);
            // every relation between the two, the closure left out
            for (uint64_t between = (closure.bits - 1) & closure.bits; closure.bits != 0;
                 between = (between - 1) & closure.bits) {
                if ((between & relation.bits) == relation.bits) {
                    ASSERT_FALSE((SmallRelation{3, between}.meets(conditions))) << between;
                }
                if (between == 0)
                    break;
            }
        }
    }
}

// The edges given keep their places and repetitions, so that an evaluation on a closure that
// adds nothing meets the same edges in the same order; the added edges follow, in order.
TEST(ClosureTest, KeepsTheEdgesGivenInTheirPlaces) {
    const Lists given = {{2, 0, 2}, {}, {1}};
    EXPECT_EQ(Closure::of(Relation(given), conditionsOf(Logic::S4)),
              (Lists{{2, 0, 2, 1}, {1}, {1, 2}}));
    EXPECT_EQ(Closure::of(Relation(given), conditionsOf(Logic::K)), given);
    // a world beyond the lists is a target like any other, and gets no list of its own
    EXPECT_EQ(Closure::of(Relation(Lists{{1}, {7}}), conditionsOf(Logic::K4)),
              (Lists{{1, 7}, {7}}));
    EXPECT_EQ(Closure::of(Relation(Lists{{1}, {7}}), conditionsOf(Logic::KB)),
              (Lists{{1}, {7, 0}}));
}

TEST(ClosureTest, GivesUpOnTooManyWorlds) {
    Lists large(Closure::mostWorlds + 1);
    large[Closure::mostWorlds] = {0};
    EXPECT_FALSE(Closure::of(Relation(large), conditionsOf(Logic::S4)).has_value());
    Lists largest(Closure::mostWorlds);
    largest[Closure::mostWorlds - 1] = {0};
    EXPECT_TRUE(Closure::of(Relation(largest), conditionsOf(Logic::KT)).has_value());
    // worlds that no edge starts from or leads to take no part: only world 0 is there
    EXPECT_EQ(Closure::of(Relation(Lists(Closure::mostWorlds + 1)), conditionsOf(Logic::KT)),
              (Lists{{0}}));
    // the worlds edges lead to count, up to the last world number
    EXPECT_FALSE(Closure::of(Relation(Lists{{Closure::mostWorlds}}), conditionsOf(Logic::KT)));
    EXPECT_TRUE(Closure::of(Relation(Lists{{Closure::mostWorlds - 1}}), conditionsOf(Logic::KT)));
    EXPECT_FALSE(Closure::of(Relation(Lists{{4294967295u}}), conditionsOf(Logic::KT)));
}

} // namespace
