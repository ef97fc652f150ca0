#ifndef MODALCHECK_MODELGRAPH_H
#define MODALCHECK_MODELGRAPH_H

#include <cstddef>
#include <string>
#include <vector>

#include "explain/Witness.h"

class Kripke;

// The model as a Graphviz graph: world 0 and the worlds of the witness first, then the worlds
// reached from world 0 breadth first, up to maxWorlds, each with its values; what is left out
// is summarised in one node. The edges and worlds of the witness are drawn in colour.
class ModelGraph {
  public:
    static constexpr std::size_t maxWorlds = 300;
    static constexpr std::size_t maxLiteralsShown = 24;

    static std::string dot(const Kripke& model, const std::vector<Witness::Step>& witness,
                           std::size_t worldLimit = maxWorlds);
};

#endif
