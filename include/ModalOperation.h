#ifndef MODALCHECK_MODALOPERATION_H
#define MODALCHECK_MODALOPERATION_H

#include <cstddef>
#include <cstdint>

#include "Operation.h"

// A box (O_BOX) or diamond (O_DIAMOND) over exactly one operand.
class ModalOperation : public Operation {
  public:
    int32_t relation; // always 1: the model has one accessibility relation

    ModalOperation(Term* operand, operator_t op);
    ~ModalOperation() override;

    void propagateInfoAboutModalChains(unsigned& counter) override;
    void display(FILE* out) const override;
    using Term::checkBranch;
    int checkBranch(Evaluation& evaluation, uint32_t world) const override;
    std::size_t associateBooleans() override;
    void boxLifting() override;
    void pushNegationInwards() override;
};

#endif
