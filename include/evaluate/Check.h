#ifndef MODALCHECK_CHECK_H
#define MODALCHECK_CHECK_H

#include <cstdint>

#include "evaluate/Evaluation.h"
#include "PropositionalVariable.h"
#include "Term.h"

// A node at a world, by its own rule: a literal's without a virtual call, as most children are
// literals.
inline int check(Evaluation& evaluation, const Term* node, uint32_t world) {
    return node->isLiteral ? static_cast<const PropositionalVariable*>(node)->checkAt(evaluation, world)
                           : node->checkBranch(evaluation, world);
}

#endif
