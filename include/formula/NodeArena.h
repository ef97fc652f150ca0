#ifndef MODALCHECK_NODEARENA_H
#define MODALCHECK_NODEARENA_H

#include <cstddef>
#include <cstdint>

// Memory for the tree that only grows, taken from the system in blocks that double as it
// grows. Every allocation has a creation position: what was allocated later has a larger one,
// whichever block it lies in, so sorting nodes by position sorts them by creation order.
class NodeArena {
  public:
    static void* allocate(std::size_t bytes); // 16-byte aligned; throws std::bad_alloc
    static uint64_t positionOf(const void* block); // of a block allocate gave since the last reset
    static void reset();                      // forgets every allocation (tests, in-process runs)
    static std::size_t used();                // bytes handed out since the last reset
    static std::size_t reserved();            // bytes of the blocks held
};

#endif
