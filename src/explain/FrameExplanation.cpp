/*
 * Explains why a model's relation breaks a frame condition of the logic, as comment lines and as a
 * graph. Both start from the same violation: the edges that call for another one, the worlds
 * involved, and the edge that is absent. The text pairs these with answer lines, while the graph
 * recasts them as witness steps so that ModelGraph can draw them like any other witness.
 */
#include "explain/FrameExplanation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Kripke.h"
#include "explain/ModelGraph.h"

namespace {

std::string world(uint32_t number) {
    return FrameViolation::worldName(number);
}

std::string onLine(uint64_t line) {
    return line == 0 ? "on no answer line" : "answer line " + std::to_string(line);
}

// An edge holds its source and a position among the source's successors, not the target's number,
// so the position must be below that world's successor count.
uint32_t targetOf(const Kripke& model, const FrameViolation::Edge& edge) {
    return model.successorsOf(edge.source).first[edge.index];
}

// The world as the answer gives it: its valuation line and its successors.
std::string worldLine(uint32_t at, uint64_t valuation, const Kripke& model) {
    // This test comes before the successors are asked for, as the number may lie outside the
    // model.
    if (!model.hasWorld(at))
        return world(at) + ": not a world of the model, which has " +
               std::to_string(model.nbWorlds);
    const uint32_t nbSuccessors = model.successorsOf(at).count;
    return world(at) + ": valuation " +
           (valuation == 0 ? std::string("on no answer line")
                           : "on answer line " + std::to_string(valuation)) +
           ", " + std::to_string(nbSuccessors) + (nbSuccessors == 1 ? " successor" : " successors");
}

} // namespace

std::string FrameExplanation::conditionsText(FrameConditions c) {
    using Condition = FrameViolation::Condition;
    const std::pair<bool, Condition> all[] = {{c.serial, Condition::serial},
                                              {c.reflexive, Condition::reflexive},
                                              {c.symmetric, Condition::symmetric},
                                              {c.transitive, Condition::transitive},
                                              {c.euclidean, Condition::euclidean}};
    std::vector<const char*> names;
    for (const auto& [met, condition] : all)
        if (met)
            names.push_back(FrameViolation::nameOf(condition));
    std::string text;
    // The last name is joined by "and", the ones between by commas: for a, b, c the separators are
    // "", ", " and " and ", giving "a, b and c"; two names give "a and b".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

std::string FrameExplanation::lines(const FrameViolation& violation, Logic logic,
                                    const Kripke& model, const Lines& answerLines) {
    const FrameConditions asked = conditionsOf(logic);
    const std::string conditions = conditionsText(asked);
    std::string text = std::string("c frame of ") + nameOf(logic) + ": " + conditions +
                       "; this model's relation is not " +
                       FrameViolation::nameOf(violation.condition) + ":\n";
    // answerLines.edges runs parallel to violation.edges, and answerLines.worlds to
    // violation.worlds below: entry i of one belongs to entry i of the other, so the sizes must
    // agree.
    for (std::size_t i = 0; i < violation.edges.size(); ++i) {
        const FrameViolation::Edge& edge = violation.edges[i];
        text += "c   " + world(edge.source) + " -> " + world(targetOf(model, edge)) + ": " +
                onLine(answerLines.edges[i]) + "\n";
    }
    // Without a definite missing edge, the failure is that the first world reaches no world at
    // all, so the line names no target.
    if (const auto missing = violation.missingEdge())
        text +=
            "c   " + world(missing->first) + " -> " + world(missing->second) + ": no such edge\n";
    else
        text += "c   " + world(violation.worlds[0]) + " -> any world: no such edge\n";
    for (std::size_t i = 0; i < violation.worlds.size(); ++i) {
        const uint32_t at = violation.worlds[i];
        // A violation may name one world twice; the search covers only the entries before i, and
        // finding none means this is the first mention. For worlds 2, 2, 5 the second entry is
        // found at position 0 and skipped, so two lines are printed.
        if (std::find(violation.worlds.begin(), violation.worlds.begin() + i, at) ==
            violation.worlds.begin() + i)
            text += "c   " + worldLine(at, answerLines.worlds[i], model) + "\n";
    }
    return text +
           "c with --frame-closure the formula is evaluated on the smallest relation "
           "that holds the answer's edges and is " +
           conditions + (asked.serial ? " (a loop added at each world without successors)" : "") +
           "\n";
}

// The violation drawn as a witness: its first world, then the worlds its edges reach, and the
// edge missing added dashed between worlds of the model.
std::string FrameExplanation::dot(const FrameViolation& violation, const Kripke& model,
                                  bool wholeModel) {
    std::vector<Witness::Step> steps;
    Witness::Step first{};
    // The kind matters to ModelGraph: it skips "more" steps and reads the node of literal steps. A
    // box step has its world and edge taken without its node, which is left unset here.
    first.kind = Witness::Kind::box;
    first.world = violation.worlds[0];
    steps.push_back(first);
    for (const FrameViolation::Edge& edge : violation.edges) {
        Witness::Step step{};
        step.kind = Witness::Kind::box;
        step.world = targetOf(model, edge);
        // With throughEdge set, the pair from and world is recorded as a witness edge, which the
        // graph draws in red.
        step.throughEdge = true;
        step.from = edge.source;
        step.index = edge.index;
        steps.push_back(step);
    }
    std::string graph = ModelGraph::dot(model, steps, wholeModel);
    const auto missing = violation.missingEdge();
    if (!missing || !model.hasWorld(missing->first) || !model.hasWorld(missing->second))
        return graph;
    const std::string line = "  " + world(missing->first) + " -> " + world(missing->second) +
                             " [color=red, style=dashed, label=\"missing\"];\n";
    // The offset of 2 relies on ModelGraph::dot ending its text with exactly a brace and a
    // newline.
    graph.insert(graph.size() - 2, line); // before the closing "}\n"
    return graph;
}
