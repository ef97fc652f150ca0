#ifndef MODALCHECK_RELATION_H
#define MODALCHECK_RELATION_H

#include <cstdint>
#include <vector>

#include "model/Successors.h"

class Kripke;

// A model's accessibility relation, world by world, as views of successor lists kept by the
// model (which must outlive it). Every world an edge leads to is a world of the relation, with
// no successors when the model has none for it.
class Relation {
  public:
    explicit Relation(const Kripke& model);
    explicit Relation(const std::vector<std::vector<uint32_t>>& lists);

    uint32_t nbWorlds() const { return uint32_t(worlds.size()); }
    Successors successorsOf(uint32_t world) const { return worlds[world]; }

  private:
    std::vector<Successors> worlds;

    void takeTargets(); // worlds beyond, up to the largest target
};

#endif
