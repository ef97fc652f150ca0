#ifndef MODALCHECK_FRAMEVIOLATION_H
#define MODALCHECK_FRAMEVIOLATION_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
    // Euclidean: u, v, w (u -> v and u -> w; w is v when that one edge asks for v -> v)
    std::vector<uint32_t> worlds;
    // The edges named, in the order of the description: none for serial and reflexive, one for
    // symmetric and for a Euclidean loop missing, two otherwise.
    std::vector<Edge> edges;

    // The edge whose absence is the violation; nothing for seriality, which no one edge mends.
    std::optional<std::pair<uint32_t, uint32_t>> missingEdge() const;

    // "it is not transitive, w3 -> w5 -> w8 but no edge w3 -> w8", and so on for each condition:
    //   serial      "wW has no successor"
    //   reflexive   "wW has no edge to itself"
    //   symmetric   "wU -> wV but no edge wV -> wU"
    //   transitive  "wU -> wV -> wW but no edge wU -> wW"
    //   Euclidean   "wU -> wV and wU -> wW but no edge wV -> wW", or "wU -> wV but no edge wV -> wV"
    std::string description() const;
    static const char* nameOf(Condition condition); // "serial", ..., "Euclidean"
    static std::string worldName(uint32_t world);   // "w3", as the description names it
};

#endif
