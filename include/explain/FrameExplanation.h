#ifndef MODALCHECK_FRAMEEXPLANATION_H
#define MODALCHECK_FRAMEEXPLANATION_H

#include <cstdint>
#include <string>
#include <vector>

#include "logic/FrameViolation.h"
#include "logic/Logic.h"

class Kripke;

// What --explain and --dot show of a frame violation, in place of a witness: comment lines
// naming the logic's conditions, the edges of the violation, the edge missing and the worlds
// with their answer lines; and the model drawn with the worlds and edges of the violation in
// red, the edge missing dashed.
class FrameExplanation {
  public:
    // The answer lines of what a violation names (0: none): its edges, in order, and the
    // valuation of each of its worlds, in order.
    struct Lines {
        std::vector<uint64_t> edges;
        std::vector<uint64_t> worlds;
    };

    static std::string lines(const FrameViolation& violation, Logic logic, const Kripke& model,
                             const Lines& answerLines);
    // wholeModel: every world, as --dot-whole draws it
    static std::string dot(const FrameViolation& violation, const Kripke& model, bool wholeModel);

    // "serial, transitive and Euclidean", in the order they are checked
    static std::string conditionsText(FrameConditions conditions);
};

#endif
