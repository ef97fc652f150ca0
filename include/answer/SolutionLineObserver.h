#ifndef MODALCHECK_SOLUTIONLINEOBSERVER_H
#define MODALCHECK_SOLUTIONLINEOBSERVER_H

#include <string_view>

// Sees the lines of a solution as the reader meets them, for checks and records that the
// reading itself does not need (a strict check of the format, where each world and edge was
// written). Returning false stops the reading there: the solution is refused.
class SolutionLineObserver {
  public:
    virtual ~SolutionLineObserver() = default;

    // Every line, in order and before it is read, with its line feed if it has one.
    virtual bool acceptLine(std::string_view line) = 0;
    // The end of the input, when no line was refused and no outcome ended the reading before.
    virtual bool acceptEnd() = 0;
};

#endif
