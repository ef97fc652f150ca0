#ifndef MODALCHECK_OPERATION_H
#define MODALCHECK_OPERATION_H

#include <cstdint>

#include "Term.h"

enum operator_t : int32_t {
    O_AND = 0,
    O_OR = 1,
    O_NOT = 2, // only the grammar's value for "~": negation is a flag, never a node
    O_BOX = 3,
    O_DIAMOND = 4,
};

// Base of the two inner kinds: Boolean and modal operations.
class Operation : public Term {
  public:
    operator_t op;

    operator_t getOperator() const { return op; }

  protected:
    explicit Operation(operator_t op) : op(op) {}
};

#endif
