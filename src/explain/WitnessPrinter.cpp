/*
 * Writes described witness steps as text, a heading and then one line per step. Each line starts
 * with "c " and is indented by depth, and the kind of the step decides whether it shows the
 * subject, the reason or both.
 */
#include "explain/WitnessPrinter.h"

namespace {

// The world, the edge it was reached through, the subformula and its value.
std::string subject(const DescribedStep& step) {
    const std::string world = WitnessDescription::worldName(step.world);
    std::string text = world;
    if (step.edge) {
        text += " (edge " + WitnessDescription::worldName(step.edge->from) + " -> " + world;
        // Without an answer line the parenthesis closes right after the edge, so 0 is never
        // printed as a line.
        text += step.edge->answerLine == 0
                    ? ")"
                    : ", answer line " + std::to_string(step.edge->answerLine) + ")";
    }
    text += ": " + step.formula;
    if (step.written)
        text += " (written " + *step.written + ")";
    if (step.position)
        text += " at " + std::to_string(step.position->line) + ":" +
                std::to_string(step.position->column);
    return text + " is " + WitnessDescription::valueName(step.value);
}

} // namespace

std::string WitnessPrinter::lineOf(const DescribedStep& step) {
    switch (step.kind) {
    // Only the reason is printed, as this kind stands for no single subformula.
    case Witness::Kind::more:
        return step.reason;
    case Witness::Kind::shownAbove:
        return subject(step) + ", " + step.reason;
    default:
        // An empty reason takes its colon with it.
        return step.reason.empty() ? subject(step) : subject(step) + ": " + step.reason;
    }
}

std::string WitnessPrinter::print(const std::vector<DescribedStep>& steps) {
    std::string text = "c witness on the normalised formula (the tree that is evaluated), "
                       "from w_0:\n";
    // Two blanks per level: a step at depth 3 has six between "c " and its text.
    for (const DescribedStep& step : steps)
        text += "c " + std::string(2 * step.depth, ' ') + lineOf(step) + "\n";
    return text;
}
