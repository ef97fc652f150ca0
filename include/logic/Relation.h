#ifndef MODALCHECK_RELATION_H
#define MODALCHECK_RELATION_H

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Successors.h"

class Kripke;

// A model's accessibility relation, world by world, as views of successor lists kept by the
// model (which must outlive it). A world an edge leads to beyond the model's worlds (an answer
// may name one) is a world of the relation too, without successors; nothing is kept for it, so
// that an edge to w2000000000 costs no more than any other.
class Relation {
  public:
    explicit Relation(const Kripke& model);
    explicit Relation(const std::vector<std::vector<uint32_t>>& lists);

    // The worlds with successor lists: 0 to nbWorlds() - 1.
    uint32_t nbWorlds() const { return uint32_t(worlds.size()); }
    // Empty beyond them.
    Successors successorsOf(uint64_t world) const {
        return world < worlds.size() ? worlds[world] : Successors{};
    }
    // The smallest world an edge leads to beyond nbWorlds(); nothing when none does. Each of
    // these two makes a pass over the edges.
    std::optional<uint32_t> firstWorldBeyond() const;
    // One more than the largest world of the relation, at least nbWorlds(); up to 2^32.
    uint64_t extent() const;

  private:
    std::vector<Successors> worlds;
};

#endif
