#ifndef MODALCHECK_CLOSURE_H
#define MODALCHECK_CLOSURE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "logic/Logic.h"
#include "logic/Relation.h"

// The smallest relation that holds a relation's edges and meets frame conditions: reflexive,
// symmetric, transitive and Euclidean closure together until nothing more is added. Seriality
// has no smallest closure: a world left without successors gets an edge to itself, the fewest
// edges that make it serial. Each world's successors come out in ascending order, without
// repetitions. Worked out on a row of bits per world, for relations of at most mostWorlds worlds.
class Closure {
  public:
    static constexpr uint32_t mostWorlds = 1u << 14;

    // Nothing for a relation of more than mostWorlds worlds.
    static std::optional<std::vector<std::vector<uint32_t>>> of(const Relation& relation,
                                                                FrameConditions conditions);
};

#endif
