#ifndef MODALCHECK_BOOLEANCONSTANT_H
#define MODALCHECK_BOOLEANCONSTANT_H

#include <cstdint>

#include "Variable.h"

// The constant true or false.
class BooleanConstant : public Variable {
  public:
    bool value;

    explicit BooleanConstant(bool value);
    ~BooleanConstant() override;

    void display(FILE* out) const override;
    using Term::checkBranch;
    int checkBranch(Evaluation& evaluation, uint32_t world) const override;
    void pushNegationInwards() override; // folds the negation into value
};

#endif
