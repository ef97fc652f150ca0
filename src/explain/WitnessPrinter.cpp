#include "explain/WitnessPrinter.h"

#include <cstring>

#include "answer/AnswerLines.h"
#include "BooleanOperation.h"
#include "formula/FormulaText.h"
#include "Kripke.h"
#include "ModalOperation.h"
#include "PropositionalVariable.h"
#include "formula/SourceSpans.h"

namespace {

using Kind = Witness::Kind;

std::string worldName(uint32_t world) {
    return "w_" + std::to_string(world);
}

std::string valueName(int value) {
    return value == CHECK_FALSE ? "false" : value == CHECK_TRUE ? "true" : "unknown";
}

std::string count(uint64_t number, const char* one, const char* many) {
    return std::to_string(number) + " " + (number == 1 ? one : many);
}

// Whether two texts differ in blanks and grouping only ("begin" and "end" group too).
bool sameTokens(const std::string& written, const std::string& shown) {
    auto tokens = [](std::string text) {
        for (const char* word : {"begin", "end"})
            for (std::size_t at; (at = text.find(word)) != std::string::npos;)
                text.erase(at, std::strlen(word));
        std::string kept;
        for (char c : text)
            if (c != ' ' && c != '(' && c != ')')
                kept += c;
        return kept;
    };
    return tokens(written) == tokens(shown);
}

} // namespace

std::string WitnessPrinter::answerLine(uint64_t line) const {
    return line == 0 ? std::string() : " (answer line " + std::to_string(line) + ")";
}

std::string WitnessPrinter::subject(const Witness::Step& step) const {
    std::string text = worldName(step.world);
    if (step.throughEdge) {
        text += " (edge " + worldName(step.from) + " -> " + worldName(step.world);
        const uint64_t line = lines.edgeLine(step.from, step.index);
        text += line == 0 ? ")" : ", answer line " + std::to_string(line) + ")";
    }
    const std::string shown = FormulaText::of(step.node, maxFormulaLength);
    text += ": " + shown;
    if (spans != nullptr)
        if (std::optional<std::string> written = spans->textOf(step.node, maxFormulaLength))
            if (!sameTokens(*written, shown))
                text += " (written " + *written + ")";
    return text + " is " + valueName(step.value);
}

std::string WitnessPrinter::literalReason(const Witness::Step& step) const {
    const int32_t id = static_cast<const PropositionalVariable*>(step.node)->id;
    const std::string variable = "p" + std::to_string(id);
    const std::string world = worldName(step.world);
    const int value = model.valueOf(step.world, id);
    const uint64_t valuation = lines.valuationLine(step.world);
    const std::string valuationOf = "the valuation of " + world + answerLine(valuation);
    if (value != 0)
        return valuationOf + " has " + (value < 0 ? "~" : "") + variable;
    if (id == 0)
        return "p0 never has a value: an answer cannot give it one (0 ends a valuation line)";
    if (valuation == 0)
        return world + " has no valuation line in the answer, so " + variable + " has no value";
    if (uint32_t(id) > lines.nbDeclaredVariables())
        return valuationOf + " has no value for " + variable + ", and the header" +
               answerLine(lines.headerLine()) + " declares only " +
               count(lines.nbDeclaredVariables(), "variable", "variables");
    return valuationOf + " has no value for " + variable;
}

std::string WitnessPrinter::lineOf(const Witness::Step& step) const {
    switch (step.kind) {
    case Kind::constant:
        return subject(step);
    case Kind::literal:
        return subject(step) + ": " + literalReason(step);
    case Kind::notAWorld:
        return subject(step) + ": " + worldName(step.world) + " is not a world of the model (" +
               (model.nbWorlds == 0 ? std::string("it has none")
                                    : "it has " + count(model.nbWorlds, "world", "worlds")) +
               ")";
    case Kind::conjunction:
        if (step.value == CHECK_FALSE)
            return subject(step) + ": " + std::to_string(step.nbFalse) + " of its " +
                   count(step.nbItems, "conjunct", "conjuncts") +
                   (step.nbFalse == 1 ? " is false" : " are false");
        return subject(step) + ": none of its " + count(step.nbItems, "conjunct", "conjuncts") +
               " is false, " + std::to_string(step.nbUnknown) +
               (step.nbUnknown == 1 ? " is unknown" : " are unknown");
    case Kind::disjunction:
        if (step.nbItems == 0)
            return subject(step) + ": it has no disjunct";
        if (step.value == CHECK_FALSE)
            return subject(step) + ": all its " + count(step.nbItems, "disjunct is", "disjuncts are") +
                   " false";
        return subject(step) + ": none of its " + count(step.nbItems, "disjunct", "disjuncts") +
               " is true (" + std::to_string(step.nbFalse) + " false, " +
               std::to_string(step.nbUnknown) + " unknown)";
    case Kind::box:
        if (step.nbItems == 0)
            return subject(step); // only a world outside the model gets here without successors
        return subject(step) + ": its operand is " + valueName(step.value) + " at the successor below";
    case Kind::diamond:
        if (step.nbItems == 0)
            return subject(step) + ": " + worldName(step.world) + " has no successor";
        return subject(step) + ": none of its " + count(step.nbItems, "successor", "successors") +
               " makes the operand true";
    case Kind::shownAbove:
        return subject(step) + ", as shown above";
    case Kind::more:
        break;
    }
    const auto* list = dynamic_cast<const BooleanOperation*>(step.node);
    if (list == nullptr)
        return "... and " + count(step.nbItems, "more successor", "more successors");
    if (list->op == O_AND)
        return "... and " + count(step.nbItems, "more failing conjunct", "more failing conjuncts");
    return "... and " + count(step.nbItems, "more disjunct", "more disjuncts");
}

std::string WitnessPrinter::print(const std::vector<Witness::Step>& steps) const {
    std::string text = "c witness on the normalised formula (the tree that is evaluated), "
                       "from w_0:\n";
    for (const Witness::Step& step : steps)
        text += "c " + std::string(2 * step.depth, ' ') + lineOf(step) + "\n";
    return text;
}
