#ifndef MODALCHECK_OBSERVERPAIR_H
#define MODALCHECK_OBSERVERPAIR_H

#include "SolutionLineObserver.h"

// Shows every line to two observers, the first one first; either may refuse it. A null
// observer stands for one that accepts everything.
class ObserverPair : public SolutionLineObserver {
  public:
    ObserverPair(SolutionLineObserver* first, SolutionLineObserver* second)
        : first(first), second(second) {}

    bool acceptLine(std::string_view line) override {
        return (first == nullptr || first->acceptLine(line)) &&
               (second == nullptr || second->acceptLine(line));
    }
    bool acceptEnd() override {
        return (first == nullptr || first->acceptEnd()) &&
               (second == nullptr || second->acceptEnd());
    }

  private:
    SolutionLineObserver* first;
    SolutionLineObserver* second;
};

#endif
