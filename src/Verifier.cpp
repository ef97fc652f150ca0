/*
 * Runs one complete check: clears leftover global state, reads and simplifies the formula, reads
 * the model, then evaluates and prints the verdict. Steps that can end the run early return an
 * optional status, where an empty one means to go on. Parser, formula and failure reason are
 * global, so two runs must not overlap in one process.
 */
#include "Verifier.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "Formula.h"
#include "FormulaDepth.h"
#include "Kripke.h"
#include "NodeArena.h"
#include "Term.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

// The state a previous run in the same process may have left behind.
void forgetEarlierRuns() {
    // The root and nodeReason point to nodes in the arena, so both are cleared along with it;
    // otherwise they would refer to memory that is handed out again.
    Formula::instance->forgetRoot();
    NodeArena::reset();
    Term::nodeReason = nullptr;
    Term::worldReason = 0;
    Term::code = CODE_NONE;
    yyrestart();
}

void printVerdict(int result, const Kripke& model) {
    if (result == CHECK_TRUE) {
        std::printf("OK %u\n", model.nbWorlds);
    } else if (result == CHECK_FALSE) {
        std::printf("ERROR: model is incorrect\n%s\n", Term::getReasonUnchecked().c_str());
    } else {
        std::printf("UNKNOWN: %s\n", Term::getReasonUnchecked().c_str());
    }
}

// Fails with a message when the tree is too deep for the recursive passes.
std::optional<int> refuseTooDeep(const Term* root) {
    const std::size_t maximalLevels = FormulaDepth::maximalLevels();
    // The limit is also passed to measure; a tree of exactly maximalLevels levels is still
    // accepted.
    if (FormulaDepth::measure(root, maximalLevels) <= maximalLevels)
        return std::nullopt;
    std::fprintf(stderr,
                 "modalcheck: the formula is nested more than %zu levels deep; "
                 "it cannot be checked\n",
                 maximalLevels);
    return 3;
}

// Reads, normalises and annotates the formula; a status when the run must end there.
std::optional<int> readFormula(const char* path) {
    yyin = std::fopen(path, "r");
    if (yyin == nullptr) {
        std::fprintf(stderr, "Problem with opening the formula file\nVerify the path of %s", path);
        return 1;
    }
    int parsed = yyparse();
    std::fclose(yyin);
    // The stream is closed, so the global must not keep pointing to it.
    yyin = nullptr;
    // Result 3 means the scanner stopped the parse, and its own status becomes that of the run.
    if (parsed == 3)
        return scannerExitStatus;

    Formula* formula = Formula::instance;
    if (std::optional<int> refused = refuseTooDeep(formula->root))
        return refused;
    formula->simplify();
    // Simplifying can change the shape of the tree, so the depth is measured again before the next
    // recursive pass.
    if (std::optional<int> refused = refuseTooDeep(formula->root))
        return refused;
    unsigned chainCounter = 0;
    if (formula->root != nullptr)
        formula->root->propagateInfoAboutModalChains(chainCounter);
    return std::nullopt;
}

} // namespace

// Returns 0 whenever a verdict was printed, even for an incorrect model; callers learn the verdict
// from the output, not from the status.
int Verifier::run(int argc, char** argv, const Options& options) {
    forgetEarlierRuns();
    Kripke model;
    if (argc < 2) {
        const char* name = argc > 0 && argv[0] != nullptr ? argv[0] : "modalcheck";
        std::fprintf(stderr,
                     "The checker should be called as follow: \ncat solution | %s problem\n"
                     "or %s problem < solution\n",
                     name, name);
        return -1;
    }

    if (std::optional<int> ended = readFormula(argv[1]))
        return *ended;

    if (std::optional<int> rejected = model.parseSolutionFile(options.solutionFd))
        return *rejected;

    if (options.armTimeLimit) {
        std::fflush(stdout); // the time-limit line must come after everything written so far
        // The countdown starts only here, so the time spent reading formula and model does not
        // count against the limit.
        alarm(timeLimitSeconds);
    }
    printVerdict(Formula::instance->checkFormula(model), model);
    return 0;
}
