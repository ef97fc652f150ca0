#ifndef MODALCHECK_SUCCESSORS_H
#define MODALCHECK_SUCCESSORS_H

#include <cstdint>

// The successors of one world, in the order of the solution's edge lines, repetitions kept.
struct Successors {
    const uint32_t* first = nullptr;
    uint32_t count = 0;

    const uint32_t* begin() const { return first; }
    const uint32_t* end() const { return first + count; }
};

#endif
