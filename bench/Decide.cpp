// Decides the satisfiability of the formula of one problem file and prints, on one line, the
// outcome, the seconds the decision took (reading the file not counted) and the worlds of the
// model found (0 otherwise).
//   bench_decide PROBLEM [BUDGET_SECONDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Formula.h"
#include "support/LargeStack.h"
#include "decide/ModalDecider.h"
#include "decide/NnfFormula.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

const char* nameOf(ModalDecider::Outcome outcome) {
    switch (outcome) {
    case ModalDecider::Outcome::UNSATISFIABLE:
        return "unsatisfiable";
    case ModalDecider::Outcome::SATISFIABLE:
        return "satisfiable";
    case ModalDecider::Outcome::OUT_OF_TIME:
        return "out-of-time";
    case ModalDecider::Outcome::TOO_MANY_WORLDS:
        return "too-many-worlds";
    case ModalDecider::Outcome::OUT_OF_MEMORY:
        return "out-of-memory";
    }
    return "?";
}

int decide(const char* path, double budget) {
    yyin = std::fopen(path, "r");
    if (yyin == nullptr) {
        std::fprintf(stderr, "bench_decide: cannot open %s\n", path);
        return 2;
    }
    const int parsed = yyparse();
    std::fclose(yyin);
    if (parsed != 0 || Formula::instance->root == nullptr) {
        std::printf("unread 0 0\n");
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    NnfFormula formula = NnfFormula::fromTerm(Formula::instance->root);
    ModalDecider decider(formula);
    ModalDecider::Limits limits;
    limits.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(budget));
    const ModalDecider::Outcome outcome = decider.decide(limits);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%s %.3f %zu\n", nameOf(outcome), took.count(),
                outcome == ModalDecider::Outcome::SATISFIABLE ? decider.model().worlds.size()
                                                              : std::size_t(0));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROBLEM [BUDGET_SECONDS]\n", argv[0]);
        return 2;
    }
    const double budget = argc > 2 ? std::atof(argv[2]) : 60.0;
    return LargeStack::run([&] { return decide(argv[1], budget); });
}
