// Times the evaluation alone, reusing results and evaluating every node afresh, on a problem
// file and a solution: shows how the fresh evaluation grows with the number of paths.
//   evaluation_growth PROBLEM SOLUTION [fresh]
// Prints "RESULT REUSED_SECONDS [FRESH_SECONDS]".
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Formula.h"
#include "Kripke.h"
#include "Term.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

double secondsOf(int& result, const Kripke& model, bool reuse) {
    auto start = std::chrono::steady_clock::now();
    result = Formula::instance->checkFormula(model, reuse);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROBLEM SOLUTION [fresh]\n", argv[0]);
        return 2;
    }
    yyin = std::fopen(argv[1], "r");
    if (yyin == nullptr || yyparse() != 0 || Formula::instance->root == nullptr)
        return 1;
    Formula::instance->simplify();
    unsigned counter = 0;
    Formula::instance->root->propagateInfoAboutModalChains(counter);
    Kripke model;
    int solution = open(argv[2], O_RDONLY);
    if (model.parseSolutionFile(solution))
        return 1;
    int reusedResult = 0, freshResult = 0;
    double reused = secondsOf(reusedResult, model, true);
    std::printf("%d %.6f", reusedResult, reused);
    if (argc > 3 && std::string(argv[3]) == "fresh") {
        double fresh = secondsOf(freshResult, model, false);
        std::printf(" %.6f", fresh);
        if (freshResult != reusedResult)
            std::printf(" MISMATCH");
    }
    std::printf("\n");
    return 0;
}
