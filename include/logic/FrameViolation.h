#ifndef MODALCHECK_FRAMEVIOLATION_H
#define MODALCHECK_FRAMEVIOLATION_H

#include <cstdint>
#include <string>
#include <vector>

// The first place where a relation fails a frame condition: the worlds in order, the edges there
// and the edge that is missing.
struct FrameViolation {
    enum class Condition { serial, reflexive, symmetric, transitive, euclidean };
    // An edge of the relation: the successor number `index` (from 0, in the order of the
    // successor list) of `source`.
    struct Edge {
        uint32_t source;
        uint32_t index;
    };

    Condition condition;
    // serial, reflexive: w; symmetric: u, v (u -> v); transitive: u, v, w (u -> v -> w);
    // Euclidean: u, v, w (u -> v and u -> w)
    std::vector<uint32_t> worlds;
    std::vector<Edge> edges; // the edges named, in the order of the description

    // "it is not transitive, w3 -> w5 -> w8 but no edge w3 -> w8", and so on for each condition
    std::string description() const;
    static const char* nameOf(Condition condition); // "serial", ..., "Euclidean"
};

#endif
