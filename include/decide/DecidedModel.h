#ifndef MODALCHECK_DECIDEDMODEL_H
#define MODALCHECK_DECIDEDMODEL_H

#include <cstdint>
#include <vector>

// A Kripke model the decider built for a satisfiable formula: world 0 satisfies it. Each world
// gives values to the atoms its part of the formula reads; other atoms have no value there.
struct DecidedModel {
    struct Value {
        int32_t atom;
        bool truth;
    };
    struct World {
        std::vector<Value> values;        // sorted by atom
        std::vector<uint32_t> successors; // world numbers, without repetitions
    };
    std::vector<World> worlds;
};

#endif
