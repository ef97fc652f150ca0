#include "logic/Relation.h"

#include "Kripke.h"

Relation::Relation(const Kripke& model) {
    worlds.reserve(model.nbWorlds);
    for (uint32_t world = 0; world < model.nbWorlds; ++world)
        worlds.push_back(model.successorsOf(world));
    takeTargets();
}

Relation::Relation(const std::vector<std::vector<uint32_t>>& lists) {
    worlds.reserve(lists.size());
    for (const std::vector<uint32_t>& list : lists)
        worlds.push_back(Successors{list.data(), uint32_t(list.size())});
    takeTargets();
}

void Relation::takeTargets() {
    uint32_t size = nbWorlds();
    for (const Successors& successors : worlds)
        for (uint32_t target : successors)
            if (target >= size)
                size = target + 1;
    worlds.resize(size);
}
