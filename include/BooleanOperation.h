#ifndef MODALCHECK_BOOLEANOPERATION_H
#define MODALCHECK_BOOLEANOPERATION_H

#include "Operation.h"

// An n-ary conjunction (O_AND) or disjunction (O_OR).
class BooleanOperation : public Operation {
  public:
    BooleanOperation(Term* left, Term* right, operator_t op); // adopts left, then right
    ~BooleanOperation() override;

    void propagateInfoAboutModalChains(unsigned& counter) override;
    void display(FILE* out) const override;
    int checkBranch(const Kripke& model, unsigned world) const override;
    void boolAssociation() override;
    void boxLifting() override;
    void pushNegationInwards() override;
};

#endif
