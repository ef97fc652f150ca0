/*
 * Turns a finished check into text and, when a path was given, a Graphviz file. The constructor
 * and afterParsing prepare the places of the formula in its source, and observer hooks answerLines
 * into the reading of the answer, so both must come before afterVerdict uses them. A verdict or a
 * frame violation then appends to the caller's lines and writes the graph.
 */
#include "explain/Explanation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "explain/ErrorLocation.h"
#include "explain/FrameExplanation.h"
#include "explain/ModelGraph.h"
#include "formula/ProblemReading.h"
#include "Term.h"
#include "explain/Witness.h"
#include "explain/WitnessPrinter.h"
#include "modal.h"
#include "support/ErrorOutput.h"

Explanation::Explanation(bool explain, std::string dotPath, std::string problemPath,
                         std::size_t nbSteps, bool wholeModel)
    : explain(explain), dotPath(std::move(dotPath)), problemPath(std::move(problemPath)),
      nbSteps(nbSteps), wholeModel(wholeModel) {
    // The parameter was moved from in the initializer list, so the member is read here.
    if (explain)
        sourceSpans.emplace(this->problemPath);
}

Explanation::~Explanation() = default;

void Explanation::afterParsing(int parsed, const Term* root) {
    if (!explain)
        return;
    // The parser's errors, and the scanner's rejection, were reported: the place follows them.
    const bool reported = parsed == 1 || parsed == 2 || (parsed == 3 && scannerExitStatus == -1);
    if (reported)
        ProblemReading::current().message(
            "%s%s", ErrorLocation::describe(problemPath, lastMatchPlace()).c_str(),
            ErrorLocation::hint(problemPath, lastMatchPlace(), parsed).c_str());
    // Dereferencing is allowed here because the constructor fills sourceSpans whenever explain is
    // set, and the other case returned above.
    sourceSpans->settle(root);
}

SolutionLineObserver* Explanation::observer(SolutionLineObserver* other) {
    if (!explain)
        return other;
    // This object owns the pair: the pointer returned dies with it, or at the next call.
    pair = std::make_unique<SolutionObserverPair>(other, &answerLines);
    return pair.get();
}

bool Explanation::afterVerdict(int result, const Kripke& model, const Term* root,
                               std::string& lines) {
    if (!wanted())
        return true;
    Witness::Budget budget;
    // Zero lifts both limits, steps and items listed; another value, say 50, replaces the step
    // limit alone and keeps the default for listing.
    if (nbSteps == 0)
        budget = Witness::Budget{Witness::noLimit, Witness::noLimit};
    else
        budget.nbSteps = nbSteps;
    Witness witness(model, budget);
    // A true verdict has nothing to explain, but its empty step list still goes to the graph
    // below.
    const std::vector<Witness::Step> steps =
        result == CHECK_TRUE ? std::vector<Witness::Step>() : witness.explain(root, result);
    if (explain && result != CHECK_TRUE) {
        described = WitnessDescription(model, answerLines, spans()).describe(steps);
        lines += root == nullptr ? std::string("c no formula was read, so there is no witness\n")
                                 : WitnessPrinter::print(described);
    }
    return dotPath.empty() || writeGraph(ModelGraph::dot(model, steps, wholeModel));
}

bool Explanation::afterFrameViolation(const Kripke& model, const FrameViolation& violation,
                                      Logic logic, const FrameExplanation::Lines& answerLines,
                                      std::string& lines) {
    if (explain)
        lines += FrameExplanation::lines(violation, logic, model, answerLines);
    return dotPath.empty() || writeGraph(FrameExplanation::dot(violation, model, wholeModel));
}

bool Explanation::writeGraph(const std::string& graph) const {
    std::FILE* file = std::fopen(dotPath.c_str(), "w");
    const bool written = file != nullptr &&
                         std::fwrite(graph.data(), 1, graph.size(), file) == graph.size();
    // The close is tried even after a short write, so the handle is released. Buffered bytes may
    // fail only at this point, hence both results count.
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (written && closed)
        return true;
    ErrorOutput::print("modalcheck: warning: the graph could not be written to %s: %s\n",
                       dotPath.c_str(), std::strerror(errno));
    return false;
}
