#ifndef MODALCHECK_MODELANSWER_H
#define MODALCHECK_MODELANSWER_H

#include <cstdint>
#include <string>
#include <vector>

#include "decide/DecidedModel.h"

// A found model written in the answer format, as a solver would print it: the status line, the
// header, one valuation line per world and one edge line per edge. p0, which a valuation line
// cannot name, gets a comment line of its own, "c p0" and its value in each world in order
// (1 true, -1 false, 0 none).
class ModelAnswer {
  public:
    static std::string text(const DecidedModel& model, bool withVariableZero);
    // p0's value in each world, from the model, or read back from the comment line of text.
    static std::vector<int8_t> variableZero(const DecidedModel& model);
    static std::vector<int8_t> readVariableZero(const std::string& text);
    // Every line of text with "c " in front.
    static std::string commented(const std::string& text);
};

#endif
