#ifndef MODALCHECK_NODEARENA_H
#define MODALCHECK_NODEARENA_H

#include <cstddef>

// One contiguous region that only grows: what is allocated later lies at a higher address, so
// sorting nodes by address sorts them by creation order on every platform and allocator.
class NodeArena {
  public:
    static void* allocate(std::size_t bytes); // 16-byte aligned; throws std::bad_alloc when full
    static void reset();                      // forgets every allocation (tests, in-process runs)
    static std::size_t used();                // bytes handed out since the last reset
};

#endif
