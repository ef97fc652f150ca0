/*
 * Gives Boolean nodes of the formula tree their own evaluation at a world, printing and rewriting
 * passes, as overrides of inherited virtual methods.
 */
#ifndef MODALCHECK_BOOLEANOPERATION_H
#define MODALCHECK_BOOLEANOPERATION_H

#include <cstddef>
#include <cstdint>

#include "Operation.h"

// An n-ary conjunction (O_AND) or disjunction (O_OR).
class BooleanOperation : public Operation {
  public:
    BooleanOperation(Term* left, Term* right, operator_t op); // adopts left, then right
    ~BooleanOperation() override;

    void propagateInfoAboutModalChains(unsigned& counter) override;
    void display(FILE* out) const override;
    using Term::checkBranch;
    // On its own this override would hide any other checkBranch overload of Term; the
    // using-declaration keeps them callable here.
    int checkBranch(Evaluation& evaluation, uint32_t world) const override;
    std::size_t associateBooleans() override;
    void boxLifting() override;
    void pushNegationInwards() override;
};

#endif
