#ifndef MODALCHECK_LARGESTACK_H
#define MODALCHECK_LARGESTACK_H

#include <cstddef>
#include <functional>

// Runs work on a call stack large enough for the recursion over formula trees millions of
// levels deep; the caller waits for it, so the run stays sequential. What the work throws is
// thrown again to the caller.
class LargeStack {
  public:
    static constexpr std::size_t defaultBytes = std::size_t(8) << 30; // address space only
    // Under a tight address-space limit the stack shrinks to a quarter of the limit, down to
    // this; below it the work runs on the calling thread.
    static constexpr std::size_t leastBytes = std::size_t(1) << 20;

    static int run(const std::function<int()>& work, std::size_t stackBytes = defaultBytes);
};

#endif
