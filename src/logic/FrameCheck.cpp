#include "logic/FrameCheck.h"

#include <algorithm>

#include "logic/EdgeMembership.h"

namespace {

using Condition = FrameViolation::Condition;
using Edge = FrameViolation::Edge;

// The first world, by number, that fails seriality or (loops) reflexivity: a declared world
// without edges, a source without the loop, or else the first world beyond the declared ones
// that an edge leads to, which has no successors.
std::optional<FrameViolation> firstFailingWorld(const Relation& relation, Condition condition,
                                                bool loops) {
    const std::vector<uint32_t>& sources = relation.sources();
    uint64_t next = 0; // the declared worlds below it have their successors
    for (std::size_t i = 0; i < sources.size() && sources[i] < relation.nbDeclared(); ++i) {
        if (sources[i] > next)
            break;
        const Successors successors = relation.successorsOfSources()[i];
        if (loops && std::find(successors.begin(), successors.end(), sources[i]) == successors.end())
            return FrameViolation{condition, {sources[i]}, {}};
        next = uint64_t(sources[i]) + 1;
    }
    if (next < relation.nbDeclared())
        return FrameViolation{condition, {uint32_t(next)}, {}};
    std::optional<uint32_t> beyond;
    for (const Successors& successors : relation.successorsOfSources())
        for (uint32_t target : successors)
            if (target >= relation.nbDeclared() && (!beyond || target < *beyond))
                beyond = target;
    if (beyond)
        return FrameViolation{condition, {*beyond}, {}};
    return std::nullopt;
}

std::optional<FrameViolation> firstOneWay(const Relation& relation,
                                          const EdgeMembership& edges) {
    for (uint32_t from = 0; from < relation.nbWorlds(); ++from) {
        const Successors successors = relation.successorsOf(from);
        for (uint32_t index = 0; index < successors.count; ++index) {
            const uint32_t to = successors.first[index];
            if (!edges.has(to, from))
                return FrameViolation{Condition::symmetric,
                                      {relation.worldOf(from), relation.worldOf(to)},
                                      {Edge{relation.worldOf(from), index}}};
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
                const uint32_t wu = relation.worldOf(u), wv = relation.worldOf(v);
                // u -> v alone asks for v -> v in a Euclidean relation: the edge is named once
                if (listOf == u && j == i)
                    return FrameViolation{condition, {wu, wv, wv}, {Edge{wu, i}}};
                return FrameViolation{condition, {wu, wv, relation.worldOf(last.first[j])},
                                      {Edge{wu, i}, Edge{relation.worldOf(listOf), j}}};
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<FrameViolation> FrameCheck::firstViolation(const Relation& relation,
                                                         FrameConditions conditions) {
    if (conditions.serial)
        if (std::optional<FrameViolation> found =
                firstFailingWorld(relation, Condition::serial, false))
            return found;
    if (conditions.reflexive)
        if (std::optional<FrameViolation> found =
                firstFailingWorld(relation, Condition::reflexive, true))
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
