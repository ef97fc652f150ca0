#ifndef MODALCHECK_EDGEMEMBERSHIP_H
#define MODALCHECK_EDGEMEMBERSHIP_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "logic/Relation.h"

// Whether an edge is in a relation, in constant time: a row of bits per world where the rows
// fit in a few tens of megabytes, else each world's successors sorted. Worlds with the same
// successors are of one class, so that a check can be made once for all of them. Worlds are
// the relation's positions.
class EdgeMembership {
  public:
    static constexpr std::size_t mostRowBytes = std::size_t(64) << 20;

    explicit EdgeMembership(const Relation& relation);

    bool has(uint32_t from, uint32_t to) const;
    // Whether every successor of `world` is a successor of `of` as well.
    bool successorsWithin(uint32_t world, uint32_t of) const;

    uint32_t classOf(uint32_t world) const { return classes[world]; }
    uint32_t nbClasses() const { return nbClassesFound; }

  private:
    const Relation& relation;
    std::size_t words = 0;       // per row; 0: sorted lists instead
    std::vector<uint64_t> rows;  // world by world
    std::vector<std::vector<uint32_t>> sorted;
    std::vector<uint32_t> firstWord, endWord; // by world: the words of its row that hold bits
    std::vector<uint32_t> classes;            // by world
    uint32_t nbClassesFound = 0;

    void findClasses();
    bool sameSuccessors(uint32_t a, uint32_t b) const;
};

#endif
