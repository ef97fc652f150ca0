#ifndef MODALCHECK_FUZZ_REFERENCEFRAME_H
#define MODALCHECK_FUZZ_REFERENCEFRAME_H

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "Kripke.h"
#include "logic/Logic.h"

// The frame conditions read from their definitions, on a small model: its worlds and every
// world an edge leads to, the latter without successors. Nothing for a model of more worlds.
namespace ReferenceFrame {

constexpr std::size_t mostWorlds = 48;

// The worlds of the relation, in order, and its edges as a matrix over their positions.
struct Small {
    std::vector<uint32_t> worlds;
    std::vector<std::vector<bool>> edge;

    std::size_t at(uint32_t world) const {
        return std::size_t(std::lower_bound(worlds.begin(), worlds.end(), world) - worlds.begin());
    }
};

// Every world of the lists is a world of the relation, or, for a closure, only world 0 and those
// with successors (a closure leaves out the declared worlds that no edge reaches).
inline std::optional<Small> of(const std::vector<std::vector<uint32_t>>& lists,
                               bool ofClosure = false) {
    Small small;
    for (uint32_t world = 0; world < lists.size(); ++world) {
        if (!ofClosure || world == 0 || !lists[world].empty())
            small.worlds.push_back(world);
        for (uint32_t target : lists[world])
            small.worlds.push_back(target);
    }
    std::sort(small.worlds.begin(), small.worlds.end());
    small.worlds.erase(std::unique(small.worlds.begin(), small.worlds.end()), small.worlds.end());
    const std::size_t n = small.worlds.size();
    if (n > mostWorlds)
        return std::nullopt;
    small.edge.assign(n, std::vector<bool>(n, false));
    for (uint32_t world = 0; world < lists.size(); ++world)
        for (uint32_t target : lists[world])
            small.edge[small.at(world)][small.at(target)] = true;
    return small;
}

inline std::vector<std::vector<uint32_t>> listsOf(const Kripke& model) {
    std::vector<std::vector<uint32_t>> lists;
    for (uint32_t world = 0; world < model.nbWorlds && world <= mostWorlds; ++world) {
        const Successors successors = model.successorsOf(world);
        lists.emplace_back(successors.begin(), successors.end());
    }
    if (model.nbWorlds > mostWorlds)
        lists.resize(mostWorlds + 1); // too many: of() refuses
    return lists;
}

// Whether the relation meets the conditions where an edge they ask for starts at a world below
// `sources` (every world: what the frame check asks; the model's worlds: what a closure can
// give, the worlds beyond having no list of their own).
inline bool meets(const Small& r, FrameConditions c, uint64_t sources = UINT64_MAX) {
    const std::size_t n = r.worlds.size();
    const auto asks = [&](std::size_t from) { return r.worlds[from] < sources; };
    for (std::size_t u = 0; u < n; ++u) {
        bool successor = false;
        for (std::size_t v = 0; v < n; ++v) {
            successor |= r.edge[u][v];
            if (c.symmetric && r.edge[u][v] && !r.edge[v][u] && asks(v))
                return false;
            for (std::size_t w = 0; w < n; ++w) {
                if (c.transitive && r.edge[u][v] && r.edge[v][w] && !r.edge[u][w] && asks(u))
                    return false;
                if (c.euclidean && r.edge[u][v] && r.edge[u][w] && !r.edge[v][w] && asks(v))
                    return false;
            }
        }
        if (((c.serial && !successor) || (c.reflexive && !r.edge[u][u])) && asks(u))
            return false;
    }
    return true;
}

// Whether `closed` holds every edge of `given` (on the same worlds).
inline bool holds(const Small& closed, const Small& given) {
    for (std::size_t u = 0; u < given.worlds.size(); ++u)
        for (std::size_t v = 0; v < given.worlds.size(); ++v)
            if (given.edge[u][v] &&
                !closed.edge[closed.at(given.worlds[u])][closed.at(given.worlds[v])])
                return false;
    return true;
}

} // namespace ReferenceFrame

#endif
