#ifndef MODALCHECK_UNSATCHECK_H
#define MODALCHECK_UNSATCHECK_H

#include <cstddef>
#include <string>

#include "decide/NnfFormula.h"
#include "cli/VerdictClass.h"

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

    // The formula as the reader built it, taken before the normalisation passes rewrite it; the
    // search gives up once it has built mostWorlds worlds.
    explicit UnsatCheck(const Term* root, std::size_t mostWorlds = defaultMostWorlds);

    // Decides within the budget, and stops in time for the run's time limit (0: no limit for
    // either). A model found is first read back as an answer and evaluated on the normalised
    // formula of Formula::instance; only a model that makes it true refutes the claim.
    Decision run(unsigned budgetSeconds, unsigned timeLimitSeconds);

    // Whether the answer, read as a solver's answer would be (p0 from its comment line), makes
    // the normalised formula of Formula::instance true at world 0.
    static bool verifies(const std::string& answer);

  private:
    NnfFormula formula;
    std::size_t mostWorlds;
};

#endif
