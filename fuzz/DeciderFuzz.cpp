// The bytes are a problem file: the decider runs on the formula they hold, in a logic picked by
// their number, within small limits, and every model it finds must be an answer that the reader
// accepts, whose relation meets the logic's frame conditions and which the evaluation finds
// makes the formula true.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "Formula.h"
#include "FormulaBytes.h"
#include "formula/FormulaDepth.h"
#include "LargeStackWorker.h"
#include "decide/LogicDecider.h"
#include "decide/ModelAnswer.h"
#include "decide/NnfFormula.h"
#include "formula/NodeArena.h"
#include "Term.h"
#include "decide/UnsatCheck.h"

namespace {

// The closure of a model found, made on rows of bits, takes the cube of its worlds' number, and a
// model closed under transitivity may hold millions of edges: under the fuzzer's instrumentation
// either would outlast its timeout, so the models are kept small and only smaller ones read back.
constexpr std::size_t mostWorlds = 1000;
constexpr std::size_t mostEdgesChecked = 100000;
constexpr auto timeForOne = std::chrono::seconds(2);

bool fitsTheStack(const Term* root) {
    const std::size_t maximalLevels = FormulaDepth::maximalLevels();
    // The limit is also handed to measure; a depth equal to it still fits.
    return FormulaDepth::measure(root, maximalLevels) <= maximalLevels;
}

const Logic logics[] = {Logic::K,  Logic::KD,   Logic::KT, Logic::KB, Logic::K4,
                        Logic::K5, Logic::KD45, Logic::S4, Logic::S5};

void decide(Formula* formula, Logic logic) {
    NnfFormula decided = NnfFormula::fromTerm(formula->root);
    LogicDecider decider(decided, logic);
    Decision::Limits limits;
    limits.deadline = std::chrono::steady_clock::now() + timeForOne;
    limits.mostWorlds = mostWorlds;
    const Decision::Outcome outcome = decider.decide(limits);
    formula->simplify();
    if (outcome != Decision::Outcome::SATISFIABLE || !fitsTheStack(formula->root))
        return;
    const DecidedModel& model = decider.model();
    std::size_t nbEdges = 0;
    for (const DecidedModel::World& world : model.worlds) {
        nbEdges += world.successors.size();
        for (uint32_t successor : world.successors)
            if (successor >= model.worlds.size()) {
                std::fprintf(stderr, "an edge leads to world %u of %zu\n", successor,
                             model.worlds.size());
                std::abort();
            }
    }
    if (nbEdges > mostEdgesChecked)
        return;
    if (!UnsatCheck::verifies(ModelAnswer::text(model, decided.hasAtom(0)), logic)) {
        std::fprintf(stderr, "the model found in %s does not verify\n", nameOf(logic));
        std::abort();
    }
}

int decideFormula(const uint8_t* data, std::size_t size) {
    const int parsed = parseFormulaBytes(data, size);
    Formula* formula = Formula::instance;
    if (parsed == 0 && formula->root != nullptr && fitsTheStack(formula->root))
        decide(formula, logics[size % std::size(logics)]);
    formula->forgetRoot();
    NodeArena::reset();
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return LargeStackWorker::run([&] { return decideFormula(data, size); });
}
