#ifndef MODALCHECK_MODELGRAPH_H
#define MODALCHECK_MODELGRAPH_H

#include <cstddef>
#include <string>
#include <vector>

#include "explain/Witness.h"

class Kripke;

// The model as a Graphviz graph, each world with its values, the worlds and edges of the
// witness in colour: the whole model when asked for or when it has at most maxWholeWorlds
// worlds; else world 0, the worlds of the witness and up to maxSuccessorsShown successors of
// each, the edges from world 0 and the witness's worlds, and in each world and in one note
// the count of what is left out.
class ModelGraph {
  public:
    static constexpr std::size_t maxWholeWorlds = 40;
    static constexpr std::size_t maxSuccessorsShown = 8;
    static constexpr std::size_t maxLiteralsShown = 24;

    static std::string dot(const Kripke& model, const std::vector<Witness::Step>& witness,
                           bool wholeModel = false);
};

#endif
