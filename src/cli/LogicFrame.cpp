/*
 * Ties a model's relation to the frame conditions of the logic asked: either checks it and words
 * the first violation, or replaces the relation by its closure. The observer has to be in place
 * while the answer is read, so that the line records are filled when a violation later names edges
 * by source and index. From one violation, named builds the wording, edges and answer lines that
 * verdictText and frameOf share, while linesOf gives the bare line numbers, zeros kept, for the
 * explanation.
 */
#include "cli/LogicFrame.h"

#include <cctype>

#include "Kripke.h"
#include "logic/Closure.h"
#include "logic/FrameCheck.h"
#include "logic/Relation.h"

namespace {

std::string world(uint32_t number) {
    return FrameViolation::worldName(number);
}

std::string edge(uint32_t from, uint32_t to) {
    return world(from) + " -> " + world(to);
}

// The cast is needed because std::tolower is undefined for a negative char.
std::string lowered(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// For a logic without a single condition, observer hands back the other observer unchanged.
bool hasAny(FrameConditions c) {
    return c.serial || c.reflexive || c.symmetric || c.transitive || c.euclidean;
}

} // namespace

// The edges of a violation with their ends and answer lines (0: none), and the text of the
// verdict's second line with the lines it names.
struct LogicFrame::Named {
    std::vector<Verdict::Frame::Edge> edges;
    std::string text;
    std::vector<uint64_t> lines;
};

LogicFrame::LogicFrame(Logic logic, bool closure)
    : asked(logic), hasConditions(hasAny(conditionsOf(logic))), closure(closure) {}

// A closure names no answer line: only a check needs them.
SolutionLineObserver* LogicFrame::observer(SolutionLineObserver* other) {
    if (!hasConditions || closure)
        return other;
    // The pair stays owned here, so the pointer handed out lives until the next call or the end of
    // this LogicFrame.
    pair = std::make_unique<SolutionObserverPair>(other, &lines);
    return pair.get();
}

std::optional<FrameViolation> LogicFrame::check(const Kripke& model) const {
    return FrameCheck::firstViolation(Relation(model), conditionsOf(asked));
}

// Returns false, with the model's relation left as it was, when no closure is given; tooLargeLine
// then words the reason.
bool LogicFrame::close(Kripke& model) {
    std::optional<std::vector<std::vector<uint32_t>>> closure =
        Closure::of(Relation(model), conditionsOf(asked));
    if (!closure)
        return false;
    model.replaceRelation(*closure);
    return true;
}

// The extent is one past the highest world reached, so an extent of 5 names world 4.
std::string LogicFrame::tooLargeLine(const Kripke& model) const {
    return "UNKNOWN: --frame-closure closes relations of at most " +
           std::to_string(Closure::mostWorlds) + " worlds, and this one reaches " +
           world(uint32_t(Relation(model).extent() - 1)) + "\n";
}

FrameExplanation::Lines LogicFrame::linesOf(const FrameViolation& violation) const {
    FrameExplanation::Lines found;
    for (const FrameViolation::Edge& edge : violation.edges)
        found.edges.push_back(lines.edgeLine(edge.source, edge.index));
    for (uint32_t at : violation.worlds)
        found.worlds.push_back(lines.valuationLine(at));
    return found;
}

// Serial and reflexive name one world: its valuation line, or the header when the world is
// beyond the model. The others name their edges.
LogicFrame::Named LogicFrame::named(const FrameViolation& violation, const Kripke& model) const {
    Named named;
    if (violation.edges.empty()) {
        // A violation without edges must name at least one world.
        const uint32_t at = violation.worlds[0];
        const uint64_t valuation = lines.valuationLine(at);
        // This test comes first, so that a world beyond the header is blamed on the header line
        // even when it has no valuation line.
        if (!model.hasWorld(at)) {
            named.text = world(at) + " is beyond the answer's header on line " +
                         std::to_string(lines.headerLine()) + ", which declares " +
                         std::to_string(model.nbWorlds) +
                         (model.nbWorlds == 1 ? " world" : " worlds");
            named.lines.push_back(lines.headerLine());
        } else if (valuation == 0) {
            named.text = "the answer gives " + world(at) + " no valuation line";
        } else {
            named.text = "the answer gives " + world(at) + " its valuation on line " +
                         std::to_string(valuation);
            named.lines.push_back(valuation);
        }
        return named;
    }
    named.text = "the answer gives ";
    for (const FrameViolation::Edge& given : violation.edges) {
        // The index is a position in the source's successor list, so the model must still hold the
        // relation that check saw.
        const uint32_t to = model.successorsOf(given.source).first[given.index];
        const uint64_t line = lines.edgeLine(given.source, given.index);
        named.edges.push_back(Verdict::Frame::Edge{given.source, to});
        // The current edge is already added, so a count above one means that another stands before
        // it in the text.
        if (named.edges.size() > 1)
            named.text += " and ";
        named.text += edge(given.source, to) +
                      (line == 0 ? " on no line" : " on line " + std::to_string(line));
        if (line != 0)
            named.lines.push_back(line);
    }
    return named;
}

std::string LogicFrame::verdictText(const FrameViolation& violation, const Kripke& model) const {
    const char* name = nameOf(asked);
    const char* article = name[0] == 'S' ? "an " : "a "; // as the names are said: an S4 model
    return std::string("ERROR: the model is not ") + article + name +
           " model: " + violation.description() + "\n" + named(violation, model).text + "\n";
}

Verdict::Frame LogicFrame::frameOf(const FrameViolation& violation, const Kripke& model) const {
    Named found = named(violation, model);
    Verdict::Frame frame;
    frame.logic = nameOf(asked);
    frame.condition = lowered(FrameViolation::nameOf(violation.condition));
    frame.worlds = violation.worlds;
    frame.edges = std::move(found.edges);
    if (const auto missing = violation.missingEdge())
        frame.missing = Verdict::Frame::Edge{missing->first, missing->second};
    frame.lines = std::move(found.lines);
    return frame;
}
