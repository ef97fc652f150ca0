#ifndef MODALCHECK_LARGESTACK_H
#define MODALCHECK_LARGESTACK_H

#include <cstddef>
#include <functional>

// Runs work on a call stack large enough for the recursion over formula trees millions of
// levels deep; the caller waits for it, so the run stays sequential.
class LargeStack {
  public:
    static constexpr std::size_t defaultBytes = std::size_t(8) << 30; // address space only

    static int run(const std::function<int()>& work, std::size_t stackBytes = defaultBytes);
};

#endif
