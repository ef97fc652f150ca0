#ifndef MODALCHECK_VARIABLE_H
#define MODALCHECK_VARIABLE_H

#include "Term.h"

// Base of the two leaf kinds: truth constants and propositional variables.
class Variable : public Term {
  public:
    ~Variable() override;

  protected:
    Variable() = default;
};

#endif
