#ifndef MODALCHECK_PROPOSITIONALVARIABLE_H
#define MODALCHECK_PROPOSITIONALVARIABLE_H

#include <cstdint>

#include "Variable.h"

// A variable pN; negated, it is a negative literal.
class PropositionalVariable : public Variable {
  public:
    int32_t id; // N, clamped to 2147483647

    explicit PropositionalVariable(const char* identifier); // "p" and digits
    PropositionalVariable(const PropositionalVariable& other); // same id and negation, no links
    ~PropositionalVariable() override;

    void display(FILE* out) const override;
    using Term::checkBranch;
    int checkBranch(Evaluation& evaluation, uint32_t world) const override;
    void pushNegationInwards() override; // the flag stays on the literal
};

#endif
