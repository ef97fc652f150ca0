/*
 * Decides whether a formula is satisfiable in a modal logic with one of two engines, chosen once
 * in the constructor: WorldEncoding where it covers the logic, ModalDecider otherwise. Just one of
 * encoding and labels is set, and the other methods tell by labels which to ask. A model from
 * ModalDecider has the edges its search needed, so close adds those that the logic's frame
 * conditions demand.
 */
#include "decide/LogicDecider.h"

#include <algorithm>

#include "decide/ModalDecider.h"
#include "decide/WorldEncoding.h"
#include "logic/Closure.h"

LogicDecider::LogicDecider(const NnfFormula& formula, Logic logic) : logic(logic) {
    if (WorldEncoding::decides(logic))
        encoding.reset(new WorldEncoding(formula, logic));
    else
        labels.reset(new ModalDecider(formula, logic));
}

LogicDecider::~LogicDecider() = default;

std::size_t LogicDecider::memoryBound() const {
    return labels ? labels->memoryBound() : encoding->memoryBound();
}

LogicDecider::Outcome LogicDecider::decide(Limits limits) {
    const bool transitive = conditionsOf(logic).transitive;
    // The model will have to go through Closure, so the search is held to its number of worlds; a
    // lower limit from the caller stays.
    if (labels && transitive)
        limits.mostWorlds = std::min<std::size_t>(limits.mostWorlds, Closure::mostWorlds);
    worldLimit = limits.mostWorlds;
    const Outcome outcome = labels ? labels->decide(limits) : encoding->decide(limits);
    if (outcome == Outcome::SATISFIABLE && !close(labels ? labels->model() : encoding->model()))
        return Outcome::TOO_MANY_WORLDS;
    return outcome;
}

bool LogicDecider::close(const DecidedModel& model) {
    const FrameConditions conditions = conditionsOf(logic);
    found = &model;
    // A model of WorldEncoding is taken as it stands, and a logic neither reflexive nor transitive
    // demands no further edges here.
    if (!labels || (!conditions.reflexive && !conditions.transitive))
        return true;
    // The edges go into a copy, to which found then points; the engine's own model stays as it
    // was.
    closed = model;
    found = &closed;
    if (!conditions.transitive) { // each world its own successor
        for (uint32_t world = 0; world < closed.worlds.size(); ++world) {
            std::vector<uint32_t>& successors = closed.worlds[world].successors;
            successors.insert(std::lower_bound(successors.begin(), successors.end(), world),
                              world);
            successors.erase(std::unique(successors.begin(), successors.end()),
                             successors.end());
        }
        return true;
    }
    std::vector<std::vector<uint32_t>> lists;
    for (const DecidedModel::World& world : model.worlds)
        lists.push_back(world.successors);
    std::optional<std::vector<std::vector<uint32_t>>> closure =
        Closure::of(Relation(lists), conditions);
    // Without a closure the model lacks edges the logic demands, so decide reports TOO_MANY_WORLDS
    // instead of SATISFIABLE.
    if (!closure)
        return false;
    for (uint32_t world = 0; world < closed.worlds.size() && world < closure->size(); ++world) {
        std::vector<uint32_t>& successors = closed.worlds[world].successors;
        successors = std::move((*closure)[world]);
        std::sort(successors.begin(), successors.end()); // the model is printed in order
    }
    return true;
}
