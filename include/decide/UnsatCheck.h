#ifndef MODALCHECK_UNSATCHECK_H
#define MODALCHECK_UNSATCHECK_H

#include <chrono>
#include <cstddef>
#include <string>

#include "decide/NnfFormula.h"
#include "cli/VerdictClass.h"
#include "logic/Logic.h"

class Term;

// The check of an answer that claims the formula unsatisfiable: the formula is decided anew,
// apart from the evaluation, and the claim confirmed, refuted by a model, or left undecided,
// each with a verdict line of its own.
class UnsatCheck {
  public:
    static constexpr std::size_t defaultMostWorlds = 1000000;

    // What the check came to: its class, its verdict line and, for a refuted claim, the model
    // as comment lines (which, stripped of their "c ", form an answer).
    struct Decision {
        VerdictClass verdictClass;
        std::string line;
        std::string model;
    };

    struct Limits {
        unsigned budgetSeconds = 60;   // for the whole check; 0: no budget
        unsigned timeLimitSeconds = 0; // the run's, which the check ends ahead of; 0: none
        std::size_t mostWorlds = defaultMostWorlds; // the search gives up past as many worlds
        std::size_t mostBytes = 0; // or past as much memory taken (0: MemoryGauge's default)
        Logic logic = Logic::K;    // the logic the formula is decided in
    };

    // Takes the formula as the reader built it, before the normalisation passes rewrite it.
    // The budget's clock starts here, before the formula is converted.
    UnsatCheck(const Term* root, const Limits& limits);

    // Decides within the limits. A model found is first read back as an answer, its relation
    // checked against the logic's frame conditions and the normalised formula of
    // Formula::instance evaluated on it; only a model that meets them and makes the formula true
    // refutes the claim. Reading it back counts in the budget.
    Decision run();

    // The line of a check that ran out of its seconds.
    static std::string outOfTimeLine(unsigned seconds);

    // Whether the answer, read as a solver's answer would be (p0 from its comment line), is a
    // model of the logic that makes the normalised formula of Formula::instance true at world 0.
    static bool verifies(const std::string& answer, Logic logic = Logic::K);

  private:
    Limits limits;
    unsigned seconds = 0; // the budget or the time limit, whichever ends the check first
    std::chrono::steady_clock::time_point deadline;
    NnfFormula formula;

    bool outOfTime() const { return std::chrono::steady_clock::now() >= deadline; }
};

#endif
