#ifndef MODALCHECK_CLOSURE_H
#define MODALCHECK_CLOSURE_H

#include <cstdint>
#include <optional>
#include <vector>

#include "logic/Logic.h"
#include "logic/Relation.h"

// The smallest relation that holds a relation's edges and meets frame conditions: reflexive,
// symmetric, transitive and Euclidean closure together until nothing more is added. Seriality
// has no smallest closure: a world left without successors gets an edge to itself, the fewest
// edges that make it serial. Only the worlds of the relation take part: a declared world that
// no edge starts from or leads to, which an evaluation from world 0 never meets, may get
// nothing. Each world's
// successors come out as the relation gave them, repetitions kept, followed by those the
// closure adds in ascending order, so that the edges given keep their places. The lists are
// those of the declared worlds below the relation's extent, by world number. Worked out on a
// row of bits per world, for relations whose world numbers stay below mostWorlds.
class Closure {
  public:
    static constexpr uint32_t mostWorlds = 1u << 14;

    // Nothing for a relation whose extent is more than mostWorlds.
    static std::optional<std::vector<std::vector<uint32_t>>> of(const Relation& relation,
                                                                FrameConditions conditions);
};

#endif
