/*
 * Puts into words how a frame breaks a condition, and gives the edge whose absence breaks it. The
 * condition decides how many entries of worlds are read and which part each plays, so missingEdge
 * and description have to read them in the same order. The Euclidean case leaves each switch by
 * break and is answered by the return after it.
 */
#include "logic/FrameViolation.h"

std::string FrameViolation::worldName(uint32_t world) {
    return "w" + std::to_string(world);
}

const char* FrameViolation::nameOf(Condition condition) {
    switch (condition) {
    case Condition::serial:
        return "serial";
    case Condition::reflexive:
        return "reflexive";
    case Condition::symmetric:
        return "symmetric";
    case Condition::transitive:
        return "transitive";
    case Condition::euclidean:
        break;
    }
    return "Euclidean";
}

// A serial violation has no single missing edge, since any successor would do. For the others the
// pair is source, then target: with worlds 1, 2, 3, transitive gives (1, 3) and Euclidean (2, 3).
std::optional<std::pair<uint32_t, uint32_t>> FrameViolation::missingEdge() const {
    switch (condition) {
    case Condition::serial:
        return std::nullopt;
    case Condition::reflexive:
        return std::make_pair(worlds[0], worlds[0]);
    case Condition::symmetric:
        return std::make_pair(worlds[1], worlds[0]);
    case Condition::transitive:
        return std::make_pair(worlds[0], worlds[2]);
    case Condition::euclidean:
        break;
    }
    return std::make_pair(worlds[1], worlds[2]);
}

std::string FrameViolation::description() const {
    std::string text = std::string("it is not ") + nameOf(condition) + ", ";
    switch (condition) {
    case Condition::serial:
        return text + worldName(worlds[0]) + " has no successor";
    case Condition::reflexive:
        return text + worldName(worlds[0]) + " has no edge to itself";
    case Condition::symmetric:
        return text + worldName(worlds[0]) + " -> " + worldName(worlds[1]) + " but no edge " +
               worldName(worlds[1]) + " -> " + worldName(worlds[0]);
    case Condition::transitive:
        return text + worldName(worlds[0]) + " -> " + worldName(worlds[1]) + " -> " +
               worldName(worlds[2]) + " but no edge " + worldName(worlds[0]) + " -> " +
               worldName(worlds[2]);
    case Condition::euclidean:
        break;
    }
    // One edge w0 -> w1 can serve as both premises, and then calls for the loop w1 -> w1;
    // worlds[2] is not read here.
    if (edges.size() == 1)
        return text + worldName(worlds[0]) + " -> " + worldName(worlds[1]) + " but no edge " +
               worldName(worlds[1]) + " -> " + worldName(worlds[1]);
    return text + worldName(worlds[0]) + " -> " + worldName(worlds[1]) + " and " +
           worldName(worlds[0]) + " -> " + worldName(worlds[2]) + " but no edge " +
           worldName(worlds[1]) + " -> " + worldName(worlds[2]);
}
