#ifndef MODALCHECK_MODALOPERATION_H
#define MODALCHECK_MODALOPERATION_H

#include <cstdint>

#include "Operation.h"

class ResultCache;

// A box (O_BOX) or diamond (O_DIAMOND) over exactly one operand.
class ModalOperation : public Operation {
  public:
    int32_t relation; // always 1: the model has one accessibility relation

    // Evaluations reused at worlds reached by several edges; null: every one afresh.
    static ResultCache* results;

    ModalOperation(Term* operand, operator_t op);
    ~ModalOperation() override;

    void propagateInfoAboutModalChains(unsigned& counter) override;
    void display(FILE* out) const override;
    int checkBranch(const Kripke& model, unsigned world) const override;
    void boolAssociation() override;
    void boxLifting() override;
    void pushNegationInwards() override;

  private:
    // node at a world reached through an edge, reused from results where it can be
    static int checkReached(const Term* node, const Kripke& model, uint32_t world);
};

#endif
