#include "logic/FrameViolation.h"

namespace {

std::string world(uint32_t number) {
    return "w" + std::to_string(number);
}

} // namespace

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
        return text + world(worlds[0]) + " has no successor";
    case Condition::reflexive:
        return text + world(worlds[0]) + " has no edge to itself";
    case Condition::symmetric:
        return text + world(worlds[0]) + " -> " + world(worlds[1]) + " but no edge " +
               world(worlds[1]) + " -> " + world(worlds[0]);
    case Condition::transitive:
        return text + world(worlds[0]) + " -> " + world(worlds[1]) + " -> " + world(worlds[2]) +
               " but no edge " + world(worlds[0]) + " -> " + world(worlds[2]);
    case Condition::euclidean:
        break;
    }
    if (edges.size() == 1)
        return text + world(worlds[0]) + " -> " + world(worlds[1]) + " but no edge " +
               world(worlds[1]) + " -> " + world(worlds[1]);
    return text + world(worlds[0]) + " -> " + world(worlds[1]) + " and " + world(worlds[0]) +
           " -> " + world(worlds[2]) + " but no edge " + world(worlds[1]) + " -> " +
           world(worlds[2]);
}
