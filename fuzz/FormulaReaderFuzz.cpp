// The bytes are a problem file: read, normalise, annotate and render the formula they hold, and
// check the shape of the normalised tree and the memory it took.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Formula.h"
#include "FormulaBytes.h"
#include "formula/FormulaDepth.h"
#include "LargeStackWorker.h"
#include "formula/NodeArena.h"
#include "Term.h"
#include "TreeInvariants.h"

namespace {

// The tree and its child lists grow in proportion to the text: a few nodes per token at most.
constexpr std::size_t maximalArenaBytesPerByte = 256;
constexpr std::size_t fixedArenaBytes = 65536;

int readFormula(const uint8_t* data, std::size_t size) {
    const int parsed = parseFormulaBytes(data, size);
    if (parsed < 0)
        return 0;
    Formula* formula = Formula::instance;
    const std::size_t maximalLevels = FormulaDepth::maximalLevels();
    if (parsed != 3 && formula->root != nullptr &&
        FormulaDepth::measure(formula->root, maximalLevels) <= maximalLevels) {
        formula->simplify();
        if (FormulaDepth::measure(formula->root, maximalLevels) <= maximalLevels) {
            unsigned chainCounter = 0;
            formula->root->propagateInfoAboutModalChains(chainCounter);
            TreeInvariants::check(formula->root);
            if (std::FILE* out = std::fopen("/dev/null", "w")) {
                formula->root->display(out);
                std::fclose(out);
            }
        }
    }
    if (NodeArena::used() > maximalArenaBytesPerByte * size + fixedArenaBytes) {
        std::fprintf(stderr, "the tree of a %zu-byte formula took %zu bytes\n", size,
                     NodeArena::used());
        std::abort();
    }
    formula->forgetRoot();
    NodeArena::reset();
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return LargeStackWorker::run([&] { return readFormula(data, size); });
}
