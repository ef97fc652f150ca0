#include "logic/Relation.h"

#include "Kripke.h"

Relation::Relation(const Kripke& model) {
    worlds.reserve(model.nbWorlds);
    for (uint32_t world = 0; world < model.nbWorlds; ++world)
        worlds.push_back(model.successorsOf(world));
}

Relation::Relation(const std::vector<std::vector<uint32_t>>& lists) {
    worlds.reserve(lists.size());
    for (const std::vector<uint32_t>& list : lists)
        worlds.push_back(Successors{list.data(), uint32_t(list.size())});
}

std::optional<uint32_t> Relation::firstWorldBeyond() const {
    std::optional<uint32_t> first;
    for (const Successors& successors : worlds)
        for (uint32_t target : successors)
            if (target >= worlds.size() && (!first || target < *first))
                first = target;
    return first;
}

uint64_t Relation::extent() const {
    uint64_t extent = worlds.size();
    for (const Successors& successors : worlds)
        for (uint32_t target : successors)
            if (target >= extent)
                extent = uint64_t(target) + 1;
    return extent;
}
