// Decides the satisfiability of the formula of one problem file in a logic (K by default) and
// prints, on one line, the outcome, the seconds the decision took (reading the file not counted)
// and the worlds of the model found (0 otherwise).
//   bench_decide PROBLEM [BUDGET_SECONDS [LOGIC]]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Formula.h"
#include "support/LargeStack.h"
#include "decide/LogicDecider.h"
#include "decide/NnfFormula.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

using Outcome = Decision::Outcome;

const char* nameOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::UNSATISFIABLE:
        return "unsatisfiable";
    case Outcome::SATISFIABLE:
        return "satisfiable";
    case Outcome::OUT_OF_TIME:
        return "out-of-time";
    case Outcome::TOO_MANY_WORLDS:
        return "too-many-worlds";
    case Outcome::OUT_OF_MEMORY:
        return "out-of-memory";
    }
    // Reached only by a value outside the five enumerators; the switch has no default, so a
    // compiler can warn when a new outcome lacks a name.
    return "?";
}

// Returns the exit status: 2 when the file cannot be opened, otherwise 0, even for an unread
// problem or an exhausted budget, so callers must tell outcomes apart by the printed line.
int decide(const char* path, double budget, Logic logic) {
    yyin = std::fopen(path, "r");
    if (yyin == nullptr) {
        std::fprintf(stderr, "bench_decide: cannot open %s\n", path);
        return 2;
    }
    const int parsed = yyparse();
    std::fclose(yyin);
    // The line keeps three fields, so a script can split it like that of a decided problem.
    if (parsed != 0 || Formula::instance->root == nullptr) {
        std::printf("unread 0 0\n");
        return 0;
    }
    // The clock starts before the conversion, so building the NnfFormula and the decider counts in
    // the time printed and also uses up the budget.
    const auto start = std::chrono::steady_clock::now();
    NnfFormula formula = NnfFormula::fromTerm(Formula::instance->root);
    LogicDecider decider(formula, logic);
    Decision::Limits limits;
    limits.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(budget));
    const Outcome outcome = decider.decide(limits);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The model is asked for only after SATISFIABLE; other outcomes print 0 worlds.
    std::printf("%s %.3f %zu\n", nameOf(outcome), took.count(),
                outcome == Outcome::SATISFIABLE ? decider.model().worlds.size()
                                                              : std::size_t(0));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROBLEM [BUDGET_SECONDS [LOGIC]]\n", argv[0]);
        return 2;
    }
    const double budget = argc > 2 ? std::atof(argv[2]) : 60.0;
    const std::optional<Logic> logic = logicNamed(argc > 3 ? argv[3] : "K");
    if (!logic) {
        std::fprintf(stderr, "bench_decide: no logic %s\n", argv[3]);
        return 2;
    }
    // Parsing, conversion and decision all run inside this call, and the status of decide becomes
    // that of the process.
    return LargeStack::run([&] { return decide(argv[1], budget, *logic); });
}
