/*
 * Writes a model as a Graphviz digraph with a witness marked in red. WitnessParts first reduces
 * the steps to distinct worlds, edges and deciding literals. From these, dot picks the worlds to
 * draw: all of them for a small model or on request, otherwise world 0, the witness and a few
 * successors. It then writes the boxes, the edges between drawn worlds, and a note that counts
 * what was left out.
 */
#include "explain/ModelGraph.h"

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
    // Variables are numbered from 1, so the last one is nbVariables itself.
    for (uint32_t variable = 1; variable <= model.nbVariables; ++variable) {
        const int value = model.valueOf(world, int32_t(variable));
        if (value == 0)
            continue;
        // The limit is tested only once a further value is found, so the dots never appear when
        // nothing was cut.
        if (nbShown == ModelGraph::maxLiteralsShown) {
            text += " ...";
            break;
        }
        // Literals 9, 17 and so on start a new row, as nbShown is then 8, 16. The doubled
        // backslash leaves a \n escape in the label, which Graphviz turns into the line break.
        text += std::string(nbShown == 0 ? "" : nbShown % 8 == 0 ? "\\n" : " ") +
                (value < 0 ? "~p" : "p") + std::to_string(variable);
        ++nbShown;
    }
    return text.empty() ? "no value" : text;
}

std::string count(uint64_t number, const char* one, const char* many) {
    return std::to_string(number) + " " + (number == 1 ? one : many);
}

// What the graph shows of the witness: its worlds in the order they come, its edges, and the
// literals that decide it, by world.
struct WitnessParts {
    std::vector<uint32_t> worlds;
    std::unordered_set<uint32_t> isWorld;
    std::set<std::pair<uint32_t, uint32_t>> edges;
    std::unordered_map<uint32_t, std::string> literals;

    WitnessParts(const Kripke& model, const std::vector<Witness::Step>& witness) {
        for (const Witness::Step& step : witness) {
            // A "more" step only repeats the world of the step it belongs to, and a number outside
            // the model has no box to mark.
            if (step.kind == Witness::Kind::more || !model.hasWorld(step.world))
                continue;
            if (isWorld.insert(step.world).second)
                worlds.push_back(step.world);
            if (step.throughEdge)
                edges.emplace(step.from, step.world);
            if (step.kind == Witness::Kind::literal) {
                // The cast rests on the kind: Witness gives it to nodes left over once lists,
                // constants and modal operations are told apart.
                const auto* literal = static_cast<const PropositionalVariable*>(step.node);
                std::string& text = literals[step.world];
                // The length is tested before adding, so the last literal may pass 60: at 55
                // characters, " ~p12 unknown" brings the text to 68, and later ones are dropped.
                if (text.size() < 60)
                    text += std::string(text.empty() ? "" : " ") + (literal->negated ? "~p" : "p") +
                            std::to_string(literal->id) +
                            (step.value == CHECK_FALSE ? " false" : " unknown");
            }
        }
    }
};

} // namespace

std::string ModelGraph::dot(const Kripke& model, const std::vector<Witness::Step>& witness,
                            bool wholeModel) {
    const WitnessParts parts(model, witness);
    const bool whole = wholeModel || model.nbWorlds <= maxWholeWorlds;
    std::vector<uint32_t> drawn; // in the order they are drawn
    std::unordered_set<uint32_t> isDrawn;
    // Numbers outside the model and repeats are dropped here, so drawn holds distinct worlds of
    // the model.
    auto draw = [&](uint32_t world) {
        if (model.hasWorld(world) && isDrawn.insert(world).second)
            drawn.push_back(world);
    };
    draw(0);
    for (uint32_t world : parts.worlds)
        draw(world);
    if (whole) {
        for (uint32_t world = 0; world < model.nbWorlds; ++world)
            draw(world);
    } else { // the neighbourhood of the witness: a few successors of each of its worlds
        // The bound is taken before the loop because draw appends to the same vector; reading the
        // size anew would expand the successors' successors too, and so on through the model.
        for (std::size_t i = 0, nbWitnessWorlds = drawn.size(); i < nbWitnessWorlds; ++i) {
            std::size_t nbTaken = 0;
            for (uint32_t successor : model.successorsOf(drawn[i]))
                if (nbTaken < maxSuccessorsShown && model.hasWorld(successor)) {
                    // Counted before draw marks it as drawn: a successor already in the graph
                    // costs nothing, so the limit applies to new boxes only.
                    nbTaken += isDrawn.count(successor) == 0 ? 1 : 0;
                    draw(successor);
                }
        }
    }
    // a world of the witness, or world 0, has its edges drawn; the others only in a whole graph
    auto drawsEdgesOf = [&](uint32_t world) {
        return whole || world == 0 || parts.isWorld.count(world) != 0;
    };

    std::string text = "digraph model {\n  node [shape=box, fontname=\"monospace\"];\n";
    uint64_t nbEdgesLeftOut = 0;
    for (uint32_t world : drawn) {
        text += "  " + node(world) + " [label=\"w_" + std::to_string(world) + "\\n" +
                valuesOf(model, world);
        const auto literals = parts.literals.find(world);
        if (literals != parts.literals.end())
            text += "\\nwitness: " + literals->second;
        uint64_t nbNotDrawn = 0;
        // A world whose edges are not drawn counts all of them; for the others, only those leading
        // to a world without a box count.
        for (uint32_t successor : model.successorsOf(world))
            nbNotDrawn += !drawsEdgesOf(world) || isDrawn.count(successor) == 0 ? 1 : 0;
        if (nbNotDrawn > 0 && !whole)
            text += "\\n+" + count(nbNotDrawn, "edge", "edges") + " not drawn";
        nbEdgesLeftOut += nbNotDrawn;
        text += "\"";
        // World 0 gets a double border: it is where the whole formula is evaluated.
        if (world == 0)
            text += ", peripheries=2";
        if (parts.isWorld.count(world) != 0)
            text += ", color=red, fontcolor=red";
        text += "];\n";
    }
    for (uint32_t world : drawn) {
        if (!drawsEdgesOf(world))
            continue;
        for (uint32_t successor : model.successorsOf(world)) {
            if (isDrawn.count(successor) == 0)
                continue;
            text += "  " + node(world) + " -> " + node(successor);
            if (parts.edges.count({world, successor}) != 0)
                text += " [color=red, penwidth=2]";
            text += ";\n";
        }
    }
    // A whole graph has a box for each world of the model, so an edge can be left out only because
    // its target is not one.
    if (whole && nbEdgesLeftOut > 0)
        text += "  rest [shape=note, label=\"not drawn: " +
                count(nbEdgesLeftOut, "edge", "edges") + " to worlds not in the model\"];\n";
    else if (!whole)
        text += "  rest [shape=note, label=\"not drawn: " +
                count(model.nbWorlds - drawn.size(), "world", "worlds") + " of " +
                std::to_string(model.nbWorlds) + ", and " +
                count(nbEdgesLeftOut, "edge", "edges") +
                " from the worlds drawn\\n(drawn: world 0, the witness, and up to " +
                std::to_string(maxSuccessorsShown) + " successors of each of its worlds)\"];\n";
    // FrameExplanation::dot inserts a line just before these last two characters, so the ending
    // must stay as it is.
    return text + "}\n";
}
