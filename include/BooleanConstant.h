#ifndef MODALCHECK_BOOLEANCONSTANT_H
#define MODALCHECK_BOOLEANCONSTANT_H

#include "Variable.h"

// The constant true or false.
class BooleanConstant : public Variable {
  public:
    bool value;

    explicit BooleanConstant(bool value);
    ~BooleanConstant() override;

    void display(FILE* out) const override;
    int checkBranch(const Kripke& model, unsigned world) const override;
    void pushNegationInwards() override; // folds the negation into value
};

#endif
