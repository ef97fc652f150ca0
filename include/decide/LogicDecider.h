#ifndef MODALCHECK_LOGICDECIDER_H
#define MODALCHECK_LOGICDECIDER_H

#include <cstddef>
#include <memory>

#include "decide/DecidedModel.h"
#include "decide/Decision.h"
#include "decide/NnfFormula.h"
#include "logic/Logic.h"

class ModalDecider;
class WorldEncoding;

// Decides satisfiability in a logic by the search that suits it: the search over world labels
// for K, KD, KT, K4 and S4, one SAT problem over a model of known shape for KB, K5, KD45 and S5.
// The model found has its relation closed under the logic's conditions: reflexive in KT, and
// for K4 and S4 the closure of the loops the search made (for at most Closure::mostWorlds
// worlds, so the search stops there).
class LogicDecider {
  public:
    using Outcome = Decision::Outcome;
    using Limits = Decision::Limits;

    LogicDecider(const NnfFormula& formula, Logic logic);
    ~LogicDecider();
    LogicDecider(const LogicDecider&) = delete;
    LogicDecider& operator=(const LogicDecider&) = delete;

    Outcome decide(Limits limits);
    const DecidedModel& model() const { return *found; } // after SATISFIABLE: world 0 is the root
    std::size_t memoryBound() const;
    std::size_t mostWorlds() const { return worldLimit; } // as the last decision had it

  private:
    Logic logic;
    std::unique_ptr<ModalDecider> labels;
    std::unique_ptr<WorldEncoding> encoding;
    DecidedModel closed;               // the search's model with its relation closed
    const DecidedModel* found = &closed; // that, or the search's own where nothing is closed
    std::size_t worldLimit = 0;

    bool close(const DecidedModel& model); // false when the model is too large to close
};

#endif
