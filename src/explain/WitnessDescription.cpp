/*
 * Turns the bare steps of a witness into records a printer can use, each with a reason in words,
 * the formula's text and the places it comes from. The list version of describe maps the steps one
 * by one, and reasonOf picks the sentence by kind from the counts and value that Witness stored.
 * Literals need more: their reason is looked up in the model and in the lines of the answer. The
 * model and lines must therefore belong to the same answer as the steps.
 */
#include "explain/WitnessDescription.h"

#include <cstring>

#include "answer/AnswerLines.h"
#include "BooleanOperation.h"
#include "formula/FormulaText.h"
#include "Kripke.h"
#include "PropositionalVariable.h"

namespace {

using Kind = Witness::Kind;

std::string count(uint64_t number, const char* one, const char* many) {
    return std::to_string(number) + " " + (number == 1 ? one : many);
}

std::string answerLine(uint64_t line) {
    return line == 0 ? std::string() : " (answer line " + std::to_string(line) + ")";
}

// Whether two texts differ in blanks and grouping only ("begin" and "end" group too).
bool sameTokens(const std::string& written, const std::string& shown) {
    auto tokens = [](std::string text) {
        // The words are erased wherever they occur, in both texts alike, and each erasure shortens
        // the text, so the loop ends. "begin p1 end" and "(p1)" both come down to "p1" and count
        // as the same.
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

std::string leftOut(const Witness::Step& step) {
    const auto* list = dynamic_cast<const BooleanOperation*>(step.node);
    // A "more" step carries the node whose items were cut. If that is no list it is a modal
    // operation, and among those only a diamond cuts its successors.
    if (list == nullptr)
        return "... and " + count(step.nbItems, "more successor", "more successors");
    // A conjunction lists only the operands that fail as it does, so the ones cut are failing too;
    // a disjunction lists all of its operands, whatever their value.
    if (list->op == O_AND)
        return "... and " + count(step.nbItems, "more failing conjunct", "more failing conjuncts");
    return "... and " + count(step.nbItems, "more disjunct", "more disjuncts");
}

} // namespace

const char* WitnessDescription::kindName(Witness::Kind kind) {
    switch (kind) {
    case Kind::constant:
        return "constant";
    case Kind::literal:
        return "literal";
    case Kind::notAWorld:
        return "not-a-world";
    case Kind::conjunction:
        return "conjunction";
    case Kind::disjunction:
        return "disjunction";
    case Kind::box:
        return "box";
    case Kind::diamond:
        return "diamond";
    case Kind::shownAbove:
        return "shown-above";
    case Kind::more:
        break;
    }
    return "more";
}

std::string WitnessDescription::worldName(uint32_t world) {
    return "w_" + std::to_string(world);
}

// Whatever is neither of the two definite values reads as unknown.
const char* WitnessDescription::valueName(int value) {
    return value == CHECK_FALSE ? "false" : value == CHECK_TRUE ? "true" : "unknown";
}

std::string WitnessDescription::literalReason(const Witness::Step& step) const {
    const int32_t id = static_cast<const PropositionalVariable*>(step.node)->id;
    const std::string variable = "p" + std::to_string(id);
    const std::string world = worldName(step.world);
    // This is the variable's value, not the literal's: negative for false, 0 for none. When ~p3
    // fails because p3 is true, the reason says the valuation has p3.
    const int value = model.valueOf(step.world, id);
    const uint64_t valuation = lines.valuationLine(step.world);
    const std::string valuationOf = "the valuation of " + world + answerLine(valuation);
    if (value != 0)
        return valuationOf + " has " + (value < 0 ? "~" : "") + variable;
    // From here on the variable has no value, and the tests go from the broadest cause to the
    // narrowest: p0 can never have one, then the world lacks a line, then the header declares too
    // few variables. With p9 and 5 declared, the third applies; otherwise the line simply omits
    // it.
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

std::string WitnessDescription::reasonOf(const Witness::Step& step) const {
    switch (step.kind) {
    case Kind::constant:
        return "";
    case Kind::literal:
        return literalReason(step);
    case Kind::notAWorld:
        return worldName(step.world) + " is not a world of the model (" +
               (model.nbWorlds == 0 ? std::string("it has none")
                                    : "it has " + count(model.nbWorlds, "world", "worlds")) +
               ")";
    case Kind::conjunction:
        // nbItems counts all operands, even those not listed: 2 false out of 5 gives "2 of its 5
        // conjuncts are false".
        if (step.value == CHECK_FALSE)
            return std::to_string(step.nbFalse) + " of its " +
                   count(step.nbItems, "conjunct", "conjuncts") +
                   (step.nbFalse == 1 ? " is false" : " are false");
        // One false operand would make the conjunction false, so here the unknown ones alone hold
        // it back.
        return "none of its " + count(step.nbItems, "conjunct", "conjuncts") + " is false, " +
               std::to_string(step.nbUnknown) + (step.nbUnknown == 1 ? " is unknown" : " are unknown");
    case Kind::disjunction:
        // An empty disjunction is false with nothing to count, so it is told apart before the
        // sentences about its disjuncts.
        if (step.nbItems == 0)
            return "it has no disjunct";
        if (step.value == CHECK_FALSE)
            return "all its " + count(step.nbItems, "disjunct is", "disjuncts are") + " false";
        return "none of its " + count(step.nbItems, "disjunct", "disjuncts") + " is true (" +
               std::to_string(step.nbFalse) + " false, " + std::to_string(step.nbUnknown) +
               " unknown)";
    case Kind::box:
        // "Below" holds because Witness writes the failing successor's step right after the box,
        // and the box takes its value from there.
        return "its operand is " + std::string(valueName(step.value)) + " at the successor below";
    case Kind::diamond:
        // A diamond needs a successor that makes its operand true, so having none is reason enough
        // for it to fail.
        if (step.nbItems == 0)
            return worldName(step.world) + " has no successor";
        return "none of its " + count(step.nbItems, "successor", "successors") +
               " makes the operand true";
    case Kind::shownAbove:
        return "as shown above";
    case Kind::more:
        break;
    }
    return leftOut(step);
}

DescribedStep WitnessDescription::describe(const Witness::Step& step) const {
    DescribedStep described{};
    described.kind = step.kind;
    described.depth = step.depth;
    described.world = step.world;
    described.value = step.value;
    described.reason = reasonOf(step);
    described.nbItems = step.nbItems;
    described.nbFalse = step.nbFalse;
    described.nbUnknown = step.nbUnknown;
    // The node here is that of the step being cut short, whose formula and position were already
    // given; only the count and its sentence are new.
    if (step.kind == Kind::more)
        return described;
    // The root and the operands of a list are not reached through an edge, so their edge stays
    // empty.
    if (step.throughEdge)
        described.edge = DescribedStep::Edge{step.from, step.index,
                                             lines.edgeLine(step.from, step.index)};
    described.formula = FormulaText::of(step.node, maxFormulaLength);
    if (spans != nullptr) {
        // The source text is kept only when it says something the printed formula does not, beyond
        // blanks and grouping. The position is set either way.
        if (std::optional<std::string> written = spans->textOf(step.node, maxFormulaLength))
            if (!sameTokens(*written, described.formula))
                described.written = *written;
        described.position = spans->positionOf(step.node);
    }
    if (step.kind == Kind::literal) {
        const auto* literal = static_cast<const PropositionalVariable*>(step.node);
        described.literal = DescribedStep::Literal{literal->id, literal->negated,
                                                   model.valueOf(step.world, literal->id),
                                                   lines.valuationLine(step.world)};
    }
    return described;
}

std::vector<DescribedStep> WitnessDescription::describe(const std::vector<Witness::Step>& steps) const {
    std::vector<DescribedStep> described;
    described.reserve(steps.size());
    // Order is kept, since depth alone ties a step to its parent: the nearest earlier one that is
    // a level less deep.
    for (const Witness::Step& step : steps)
        described.push_back(describe(step));
    return described;
}
