#ifndef MODALCHECK_FORMULADEPTH_H
#define MODALCHECK_FORMULADEPTH_H

#include <cstddef>

class Term;

// The passes and the evaluation recurse once per level of the tree; this bounds how deep a
// tree may be before it is handed to them.
class FormulaDepth {
  public:
    static constexpr std::size_t mostLevels = 4000000;
    static constexpr std::size_t stackBytesPerLevel = 1024; // every build, sanitizers included

    // The deepest tree the calling thread's stack can take, at most mostLevels.
    static std::size_t maximalLevels();

    // Levels from root to deepest leaf (1 for a leaf, 0 without a tree), counted without
    // recursion; stops counting once `limit` is exceeded and then returns limit + 1.
    static std::size_t measure(const Term* root, std::size_t limit);
};

#endif
