#ifndef MODALCHECK_UNSATCHECK_H
#define MODALCHECK_UNSATCHECK_H

#include <string>

#include "NnfFormula.h"
#include "VerdictClass.h"

class Term;

// The check of an answer that claims the formula unsatisfiable: the formula is decided anew,
// apart from the evaluation, and the claim confirmed, refuted by a model, or left undecided,
// each on a verdict line of its own.
class UnsatCheck {
  public:
    // The formula as the reader built it, taken before the normalisation passes rewrite it.
    explicit UnsatCheck(const Term* root);

    // Decides within the budget, and stops in time for the run's time limit (0: no limit for
    // either). A model found is first read back as an answer and evaluated on the normalised
    // formula of Formula::instance; only a model that makes it true is printed, as comment
    // lines after the verdict.
    VerdictClass run(unsigned budgetSeconds, unsigned timeLimitSeconds);

    // Whether the answer, read as a solver's answer would be (p0 from its comment line), makes
    // the normalised formula of Formula::instance true at world 0.
    static bool verifies(const std::string& answer);

  private:
    NnfFormula formula;
};

#endif
