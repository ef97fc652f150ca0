#ifndef MODALCHECK_ARENAALLOCATOR_H
#define MODALCHECK_ARENAALLOCATOR_H

#include <cstddef>

#include "formula/NodeArena.h"

// Lets the child lists of the tree live in the node arena beside the nodes.
template <typename T> struct ArenaAllocator {
    using value_type = T;

    ArenaAllocator() = default;
    template <typename U> ArenaAllocator(const ArenaAllocator<U>&) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(NodeArena::allocate(count * sizeof(T)));
    }
    void deallocate(T*, std::size_t) {} // the arena reclaims everything at once

    template <typename U> bool operator==(const ArenaAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const ArenaAllocator<U>&) const { return false; }
};

#endif
