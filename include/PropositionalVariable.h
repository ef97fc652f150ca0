#ifndef MODALCHECK_PROPOSITIONALVARIABLE_H
#define MODALCHECK_PROPOSITIONALVARIABLE_H

#include <cstdint>

#include "Variable.h"
#include "evaluate/Evaluation.h"

// A variable pN; negated, it is a negative literal.
class PropositionalVariable : public Variable {
  public:
    int32_t id; // N, clamped to 2147483647

    explicit PropositionalVariable(const char* identifier); // "p" and digits
    PropositionalVariable(const PropositionalVariable& other); // same id and negation, no links
    ~PropositionalVariable() override;

    void display(FILE* out) const override;
    using Term::checkBranch;
    int checkBranch(Evaluation& evaluation, uint32_t world) const override; // checkAt
    // The literal's rule, inline for the operations that check a literal child directly.
    int checkAt(Evaluation& evaluation, uint32_t world) const {
        const Kripke& model = evaluation.model;
        if (!model.hasWorld(world)) {
            evaluation.record(this, world, CODE_NOT_A_WORLD);
            return CHECK_UNKNOWN;
        }
        const int required = negated ? -1 : 1;
        const int value = model.valueOf(world, id);
        if (value == required)
            return CHECK_TRUE;
        if (value + required == 0) {
            evaluation.record(this, world, CODE_OPPOSITE_VALUE);
            return CHECK_FALSE;
        }
        evaluation.record(this, world, CODE_NO_VALUE);
        return CHECK_UNKNOWN;
    }
    void pushNegationInwards() override; // the flag stays on the literal
};

#endif
