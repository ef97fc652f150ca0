#ifndef MODALCHECK_RESULTSLOTS_H
#define MODALCHECK_RESULTSLOTS_H

#include <cstdint>

class Term;

// Chooses the nodes whose results are worth keeping. Only the operand of a modal operation is
// evaluated at a world reached through an edge, so only it can be met again at the same world;
// and it is kept only where it holds a modal operation itself. Evaluating a literal, a
// constant or a Boolean combination of them again costs about as much as looking it up, and
// evaluating them afresh keeps the work polynomial: a node above them that is kept is
// evaluated once per world, and they are then evaluated once per edge into their world.
class ResultSlots {
  public:
    // Numbers the chosen nodes of the tree from 0 and clears resultSlot on every other node;
    // returns how many there are. Iterative: a tree may be far deeper than the stack.
    static uint32_t assign(Term* root);
};

#endif
