#include "logic/Relation.h"

#include <algorithm>

#include "Kripke.h"

Relation::Relation(const Kripke& model) : declared(model.nbWorlds) {
    // Edge lines come after a valuation line for every declared world: an answer with edges
    // has no more worlds than lines, one without has worlds for nothing.
    if (model.nbEdgeLines > 0)
        for (uint32_t world = 0; world < model.nbWorlds; ++world) {
            const Successors successors = model.successorsOf(world);
            if (successors.count == 0)
                continue;
            sourceWorlds.push_back(world);
            sourceLists.push_back(successors);
        }
    build();
}

Relation::Relation(const std::vector<std::vector<uint32_t>>& given) : declared(given.size()) {
    for (uint32_t world = 0; world < given.size(); ++world) {
        if (given[world].empty())
            continue;
        sourceWorlds.push_back(world);
        sourceLists.push_back(Successors{given[world].data(), uint32_t(given[world].size())});
    }
    build();
}

// The worlds of the relation, and their positions: the numbers themselves while they stay
// below twice the number of edges and sources (the common case, which takes no sorting), else
// the worlds sorted, one position each.
void Relation::build() {
    uint64_t extent = declared > 0 ? 1 : 0;
    std::size_t nbEdges = 0;
    for (std::size_t i = 0; i < sourceWorlds.size(); ++i) {
        extent = std::max(extent, uint64_t(sourceWorlds[i]) + 1);
        nbEdges += sourceLists[i].count;
        for (uint32_t target : sourceLists[i])
            extent = std::max(extent, uint64_t(target) + 1);
    }
    if (extent <= 2 * (uint64_t(sourceWorlds.size()) + nbEdges) + 64) {
        lists.assign(extent, Successors{});
        for (std::size_t i = 0; i < sourceWorlds.size(); ++i)
            lists[sourceWorlds[i]] = sourceLists[i];
        return;
    }
    numbers = sourceWorlds;
    numbers.push_back(0);
    for (const Successors& successors : sourceLists)
        numbers.insert(numbers.end(), successors.begin(), successors.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    const auto positionOf = [&](uint32_t world) {
        return uint32_t(std::lower_bound(numbers.begin(), numbers.end(), world) - numbers.begin());
    };
    copies.reserve(nbEdges);
    lists.assign(numbers.size(), Successors{});
    for (std::size_t i = 0; i < sourceWorlds.size(); ++i) {
        const std::size_t first = copies.size();
        for (uint32_t target : sourceLists[i])
            copies.push_back(positionOf(target));
        lists[positionOf(sourceWorlds[i])] =
            Successors{copies.data() + first, sourceLists[i].count};
    }
}
