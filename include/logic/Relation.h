#ifndef MODALCHECK_RELATION_H
#define MODALCHECK_RELATION_H

#include <cstdint>
#include <vector>

#include "model/Successors.h"

class Kripke;

// A model's accessibility relation on the worlds that take part in it: those edges start from
// and those they lead to, world 0 too. A world an edge leads to beyond the model's declared
// worlds (an answer may name one) is one of them, without successors; a declared world with no
// edge has no successors either, and is no world of the relation, so that what the relation
// keeps follows the edges, whatever the numbers in them. The worlds are numbered by position,
// in ascending order of their numbers. While the numbers stay below twice the number of edges
// the positions are the numbers themselves (numbers that are no world of the relation among
// them, without successors), and the successor lists are views of the model's (which must
// outlive the relation); otherwise the positions are one per world and the lists copies.
class Relation {
  public:
    explicit Relation(const Kripke& model);
    // World w has the successors lists[w]: the declared worlds are those of the lists.
    explicit Relation(const std::vector<std::vector<uint32_t>>& lists);

    // The model's worlds, with or without edges.
    uint64_t nbDeclared() const { return declared; }
    // The worlds of the relation, numbered by position, and their successors as positions.
    uint32_t nbWorlds() const { return uint32_t(lists.size()); }
    Successors successorsOf(uint32_t position) const { return lists[position]; }
    uint32_t worldOf(uint32_t position) const {
        return numbers.empty() ? position : numbers[position];
    }
    // The worlds edges start from, ascending, with their successors (world numbers, in the
    // order of the edge lines).
    const std::vector<uint32_t>& sources() const { return sourceWorlds; }
    const std::vector<Successors>& successorsOfSources() const { return sourceLists; }
    // One more than the largest world number of the relation.
    uint64_t extent() const { return lists.empty() ? 0 : uint64_t(worldOf(nbWorlds() - 1)) + 1; }

  private:
    uint64_t declared = 0;
    std::vector<uint32_t> sourceWorlds;
    std::vector<Successors> sourceLists;
    std::vector<Successors> lists; // by position
    std::vector<uint32_t> numbers; // the world of each position; empty: the position itself
    std::vector<uint32_t> copies;  // the successor lists in positions, when numbered apart

    void build();
};

#endif
