#ifndef MODALCHECK_FRAMECHECK_H
#define MODALCHECK_FRAMECHECK_H

#include <optional>

#include "logic/FrameViolation.h"
#include "logic/Logic.h"
#include "logic/Relation.h"

// The check of a relation against the frame conditions of a logic. The first violation is the
// first of the conditions in their order (serial, reflexive, symmetric, transitive, Euclidean)
// that fails, and within it the first by source world, then by the order of the successor
// lists: for transitivity the first u, the first successor v of u, the first successor w of v
// with no edge u -> w; for Euclideanness the first u, the first successor v of u, the first
// successor w of u with no edge v -> w.
class FrameCheck {
  public:
    static std::optional<FrameViolation> firstViolation(const Relation& relation,
                                                        FrameConditions conditions);
};

#endif
