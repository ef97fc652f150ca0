#ifndef MODALCHECK_EDGEMEMBERSHIP_H
#define MODALCHECK_EDGEMEMBERSHIP_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "logic/Relation.h"

// Whether an edge is in a relation, in constant time: a row of bits per world where the rows
// fit in a few tens of megabytes, else each world's successors sorted. Worlds with the same
// successors are of one class, so that a check can be made once for all of them. The worlds
// beyond the relation's lists have no successors and are of one class of their own.
class EdgeMembership {
  public:
    static constexpr std::size_t mostRowBytes = std::size_t(64) << 20;

    explicit EdgeMembership(const Relation& relation);

    bool has(uint32_t from, uint32_t to) const;
    // Whether every successor of `world` is a successor of `of` as well.
    bool successorsWithin(uint32_t world, uint32_t of) const;

    uint32_t classOf(uint32_t world) const {
        return world < classes.size() ? classes[world] : nbClassesFound;
    }
    uint32_t nbClasses() const { return nbClassesFound + 1; } // the class beyond included

  private:
    const Relation& relation;
    std::size_t words = 0;       // per row; 0: sorted lists instead
    std::vector<uint64_t> rows;  // world by world
    std::vector<std::vector<uint32_t>> sorted;
    std::vector<uint32_t> firstWord, endWord; // by world: the words of its row that hold bits
    // with rows: the successors beyond the rows, sorted, of the few worlds that have some
    std::unordered_map<uint32_t, std::vector<uint32_t>> beyond;
    std::vector<uint32_t> classes;            // by world
    uint32_t nbClassesFound = 0;

    void findClasses();
    bool sameSuccessors(uint32_t a, uint32_t b) const;
    bool hasBeyond(uint32_t from, uint32_t to) const;
};

#endif
