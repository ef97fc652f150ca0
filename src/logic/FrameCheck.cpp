#include "logic/FrameCheck.h"

#include <memory>

#include "logic/EdgeMembership.h"

namespace {

using Condition = FrameViolation::Condition;
using Edge = FrameViolation::Edge;

// The index of the first edge from `from` to `to`.
uint32_t indexOf(const Relation& relation, uint32_t from, uint32_t to) {
    const Successors successors = relation.successorsOf(from);
    uint32_t index = 0;
    while (index < successors.count && successors.first[index] != to)
        ++index;
    return index;
}

// A world beyond the lists has no successors, and comes after those of the lists.
std::optional<FrameViolation> atFirstWorldBeyond(const Relation& relation, Condition condition) {
    if (const std::optional<uint32_t> world = relation.firstWorldBeyond())
        return FrameViolation{condition, {*world}, {}};
    return std::nullopt;
}

std::optional<FrameViolation> firstDeadEnd(const Relation& relation) {
    for (uint32_t world = 0; world < relation.nbWorlds(); ++world)
        if (relation.successorsOf(world).count == 0)
            return FrameViolation{Condition::serial, {world}, {}};
    return atFirstWorldBeyond(relation, Condition::serial);
}

std::optional<FrameViolation> firstWithoutLoop(const Relation& relation) {
    for (uint32_t world = 0; world < relation.nbWorlds(); ++world)
        if (indexOf(relation, world, world) == relation.successorsOf(world).count)
            return FrameViolation{Condition::reflexive, {world}, {}};
    return atFirstWorldBeyond(relation, Condition::reflexive);
}

std::optional<FrameViolation> firstOneWay(const Relation& relation,
                                          const EdgeMembership& edges) {
    for (uint32_t from = 0; from < relation.nbWorlds(); ++from) {
        const Successors successors = relation.successorsOf(from);
        for (uint32_t index = 0; index < successors.count; ++index) {
            const uint32_t to = successors.first[index];
            if (!edges.has(to, from))
                return FrameViolation{Condition::symmetric, {from, to}, {Edge{from, index}}};
        }
    }
    return std::nullopt;
}

// Worlds (or classes of worlds) met before, so that what is the same is checked once.
class Seen {
  public:
    explicit Seen(uint32_t size) : marks(size, 0) {}
    void startWorld() { ++round; }
    bool firstTime(uint32_t world) {
        if (marks[world] == round)
            return false;
        marks[world] = round;
        return true;
    }

  private:
    std::vector<uint32_t> marks;
    uint32_t round = 0;
};

// Transitivity: every successor v of u has its successors among u's, and the edge missing is
// u -> w for a successor w of v. Euclideanness: every successor v of u has u's successors among
// its own, and the edge missing is v -> w for a successor w of u. The check of u depends only
// on its successors, so one world of each class is checked, and one successor of each class.
std::optional<FrameViolation> firstMissingEdge(const Relation& relation,
                                               const EdgeMembership& edges, Condition condition) {
    const bool transitive = condition == Condition::transitive;
    Seen checked(edges.nbClasses()), seen(edges.nbClasses());
    checked.startWorld();
    for (uint32_t u = 0; u < relation.nbWorlds(); ++u) {
        if (!checked.firstTime(edges.classOf(u)))
            continue;
        const Successors successors = relation.successorsOf(u);
        seen.startWorld();
        for (uint32_t i = 0; i < successors.count; ++i) {
            const uint32_t v = successors.first[i];
            if (!seen.firstTime(edges.classOf(v)) ||
                (transitive ? edges.successorsWithin(v, u) : edges.successorsWithin(u, v)))
                continue;
            const uint32_t from = transitive ? u : v, listOf = transitive ? v : u;
            const Successors last = relation.successorsOf(listOf);
            for (uint32_t j = 0; j < last.count; ++j) {
                if (edges.has(from, last.first[j]))
                    continue;
                // u -> v alone asks for v -> v in a Euclidean relation: the edge is named once
                if (listOf == u && j == i)
                    return FrameViolation{condition, {u, v, v}, {Edge{u, i}}};
                return FrameViolation{condition, {u, v, last.first[j]},
                                      {Edge{u, i}, Edge{listOf, j}}};
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<FrameViolation> FrameCheck::firstViolation(const Relation& relation,
                                                         FrameConditions conditions) {
    if (conditions.serial)
        if (std::optional<FrameViolation> found = firstDeadEnd(relation))
            return found;
    if (conditions.reflexive)
        if (std::optional<FrameViolation> found = firstWithoutLoop(relation))
            return found;
    if (!conditions.symmetric && !conditions.transitive && !conditions.euclidean)
        return std::nullopt;
    const EdgeMembership edges(relation);
    if (conditions.symmetric)
        if (std::optional<FrameViolation> found = firstOneWay(relation, edges))
            return found;
    if (conditions.transitive)
        if (std::optional<FrameViolation> found =
                firstMissingEdge(relation, edges, Condition::transitive))
            return found;
    if (conditions.euclidean)
        if (std::optional<FrameViolation> found =
                firstMissingEdge(relation, edges, Condition::euclidean))
            return found;
    return std::nullopt;
}
