#include "formula/FormulaDepth.h"

#include <pthread.h>

#include <utility>
#include <vector>

#include "support/AddressSpace.h"
#include "Term.h"

std::size_t FormulaDepth::maximalLevels() {
    std::size_t stackBytes = 0;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &stackBytes);
        pthread_attr_destroy(&attributes);
    }
    // A stack that grows on demand (the main thread's) can only grow as far as the address space
    // allows; a reserved one already counts in it.
    stackBytes = AddressSpace::share(stackBytes, 4);
    std::size_t levels = stackBytes / stackBytesPerLevel;
    return levels < mostLevels ? levels : mostLevels;
}

std::size_t FormulaDepth::measure(const Term* root, std::size_t limit) {
    if (root == nullptr)
        return 0;
    std::size_t deepest = 0;
    std::vector<std::pair<const Term*, std::size_t>> pending{{root, 1}};
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        if (level > deepest) {
            deepest = level;
            if (deepest > limit)
                return limit + 1;
        }
        for (const Term* child : node->children)
            pending.emplace_back(child, level + 1);
    }
    return deepest;
}
