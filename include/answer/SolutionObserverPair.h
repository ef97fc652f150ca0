#ifndef MODALCHECK_SOLUTIONOBSERVERPAIR_H
#define MODALCHECK_SOLUTIONOBSERVERPAIR_H

#include "answer/SolutionLineObserver.h"

// Shows every line to two observers in turn, so that a check and a record can watch one
// reading. The second sees a line only once the first has accepted it; either may be absent.
class SolutionObserverPair : public SolutionLineObserver {
  public:
    SolutionObserverPair(SolutionLineObserver* first, SolutionLineObserver* second)
        : first(first), second(second) {}

    bool acceptLine(std::string_view line) override;
    bool acceptEnd() override;

  private:
    SolutionLineObserver* first;
    SolutionLineObserver* second;
};

#endif
