#ifndef MODALCHECK_FORMULATEXT_H
#define MODALCHECK_FORMULATEXT_H

#include <cstddef>
#include <string>

class Term;

// A node written in the formula syntax, as display() writes it, but cut after maxLength bytes
// (ending in "...") and without walking more of the tree than it writes.
class FormulaText {
  public:
    static std::string of(const Term* node, std::size_t maxLength);
};

#endif
