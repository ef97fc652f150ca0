#include "explain/ModelGraph.h"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Kripke.h"
#include "PropositionalVariable.h"

namespace {

std::string node(uint32_t world) {
    return "w" + std::to_string(world);
}

// The literals that hold in the world, cut after ModelGraph::maxLiteralsShown.
std::string valuesOf(const Kripke& model, uint32_t world) {
    std::string text;
    std::size_t nbShown = 0;
    for (uint32_t variable = 1; variable <= model.nbVariables; ++variable) {
        const int value = model.valueOf(world, int32_t(variable));
        if (value == 0)
            continue;
        if (nbShown == ModelGraph::maxLiteralsShown) {
            text += " ...";
            break;
        }
        text += std::string(nbShown == 0 ? "" : nbShown % 8 == 0 ? "\\n" : " ") +
                (value < 0 ? "~p" : "p") + std::to_string(variable);
        ++nbShown;
    }
    return text.empty() ? "no value" : text;
}

} // namespace

std::string ModelGraph::dot(const Kripke& model, const std::vector<Witness::Step>& witness,
                            std::size_t worldLimit) {
    std::vector<uint32_t> chosen; // in the order they are drawn
    std::unordered_set<uint32_t> isChosen;
    auto choose = [&](uint32_t world) {
        if (model.hasWorld(world) && chosen.size() < worldLimit && isChosen.insert(world).second)
            chosen.push_back(world);
    };
    std::set<std::pair<uint32_t, uint32_t>> witnessEdges;
    std::unordered_map<uint32_t, std::string> failures; // literals of the witness, per world
    std::unordered_set<uint32_t> witnessWorlds;
    choose(0);
    for (const Witness::Step& step : witness) {
        if (step.kind == Witness::Kind::more)
            continue;
        choose(step.world);
        witnessWorlds.insert(step.world);
        if (step.throughEdge)
            witnessEdges.emplace(step.from, step.world);
        if (step.kind == Witness::Kind::literal) {
            const auto* literal = static_cast<const PropositionalVariable*>(step.node);
            std::string& text = failures[step.world];
            if (text.size() < 60)
                text += std::string(text.empty() ? "" : " ") + (literal->negated ? "~p" : "p") +
                        std::to_string(literal->id) + (step.value == CHECK_FALSE ? " false" : " unknown");
        }
    }
    std::deque<uint32_t> frontier(chosen.begin(), chosen.end());
    while (!frontier.empty() && chosen.size() < worldLimit) {
        const uint32_t world = frontier.front();
        frontier.pop_front();
        for (uint32_t successor : model.successorsOf(world))
            if (model.hasWorld(successor) && isChosen.count(successor) == 0) {
                choose(successor);
                frontier.push_back(successor);
            }
    }

    std::string text = "digraph model {\n  node [shape=box, fontname=\"monospace\"];\n";
    uint64_t nbEdgesLeftOut = 0;
    for (uint32_t world : chosen) {
        text += "  " + node(world) + " [label=\"w_" + std::to_string(world) + "\\n" +
                valuesOf(model, world);
        const auto failure = failures.find(world);
        if (failure != failures.end())
            text += "\\nwitness: " + failure->second;
        text += "\"";
        if (world == 0)
            text += ", peripheries=2";
        if (witnessWorlds.count(world) != 0)
            text += ", color=red, fontcolor=red";
        text += "];\n";
    }
    for (uint32_t world : chosen) {
        for (uint32_t successor : model.successorsOf(world)) {
            if (isChosen.count(successor) == 0) {
                ++nbEdgesLeftOut;
                continue;
            }
            text += "  " + node(world) + " -> " + node(successor);
            if (witnessEdges.count({world, successor}) != 0)
                text += " [color=red, penwidth=2]";
            text += ";\n";
        }
    }
    if (chosen.size() < model.nbWorlds || nbEdgesLeftOut > 0)
        text += "  rest [shape=note, label=\"not drawn: " +
                std::to_string(model.nbWorlds - chosen.size()) + " worlds, and " +
                std::to_string(nbEdgesLeftOut) +
                " edges from the worlds drawn (to worlds not drawn or not in the model)\"];\n";
    return text + "}\n";
}
