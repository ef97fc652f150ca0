#ifndef MODALCHECK_SOLUTIONOBSERVERPAIR_H
#define MODALCHECK_SOLUTIONOBSERVERPAIR_H

#include <memory>

#include "answer/SolutionLineObserver.h"

// Shows every line to two observers in turn, so that a check and a record can watch one
// reading. The second sees a line only once the first has accepted it; either may be absent.
// It watches blocks when both can.
class SolutionObserverPair : public SolutionLineObserver {
  public:
    SolutionObserverPair(SolutionLineObserver* first, SolutionLineObserver* second)
        : first(first), second(second) {}

    bool acceptLine(const AnswerLine& line) override;
    std::size_t acceptUsualEdges(const AnswerLine::UsualEdges& edges) override;
    bool acceptEnd() override;
    bool wantsLiterals() const override;
    std::unique_ptr<SolutionLineObserver> observerOfBlock() const override;
    bool joinBlock(SolutionLineObserver& block) override;

  private:
    SolutionLineObserver* first;
    SolutionLineObserver* second;
    std::unique_ptr<SolutionLineObserver> ownedFirst; // the observers of a block, when a
    std::unique_ptr<SolutionLineObserver> ownedSecond; // pair is one
};

#endif
