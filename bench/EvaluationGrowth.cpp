// Times the evaluation alone, reusing results and evaluating every node afresh, on a problem
// file and a solution, against the plain evaluation of PlainEvaluation.h.
//   evaluation_growth PROBLEM SOLUTION [fresh | reused-only | fresh-only | alternate N]
// Prints "RESULT REUSED_SECONDS [FRESH_SECONDS]": with fresh, both, one after the other; with
// reused-only or fresh-only, one evaluation, so that the peak memory of the process is that of
// one way; with alternate N, N evaluations in turns of each way and of the plain evaluation on
// plain copies and on the model itself, their medians and the ratios to the plain ones:
// "RESULT REUSED FRESH PLAIN PLAIN_ON_MODEL REUSED/PLAIN FRESH/PLAIN REUSED/PLAIN_ON_MODEL",
// followed by MISMATCH if the results differ.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Formula.h"
#include "PlainEvaluation.h"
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

double plainSecondsOf(int& result, PlainEvaluation& plain) {
    auto start = std::chrono::steady_clock::now();
    result = plain.check();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s PROBLEM SOLUTION [fresh|reused-only|fresh-only|alternate N]\n",
                     argv[0]);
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
    const std::string mode = argc > 3 ? argv[3] : "";
    int reusedResult = 0, freshResult = 0;
    if (mode == "alternate") {
        const int nbRounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
        PlainEvaluation plain(Formula::instance->root, model);
        PlainEvaluation plainOnModel(Formula::instance->root, model, true);
        int plainResult = 0, onModelResult = 0;
        std::vector<double> reused, fresh, plainTimes, onModelTimes;
        // Each way follows each other as often: what one leaves in the caches helps the next.
        for (int round = 0; round < nbRounds; ++round)
            for (int turn = 0; turn < 4; ++turn)
                switch ((round + turn) % 4) {
                case 0:
                    reused.push_back(secondsOf(reusedResult, model, true));
                    break;
                case 1:
                    fresh.push_back(secondsOf(freshResult, model, false));
                    break;
                case 2:
                    plainTimes.push_back(plainSecondsOf(plainResult, plain));
                    break;
                default:
                    onModelTimes.push_back(plainSecondsOf(onModelResult, plainOnModel));
                }
        const double plainMedian = std::max(median(plainTimes), 1e-9);
        const double onModelMedian = std::max(median(onModelTimes), 1e-9);
        std::printf("%d %.6f %.6f %.6f %.6f %.2f %.2f %.2f%s\n", reusedResult, median(reused),
                    median(fresh), plainMedian, onModelMedian, median(reused) / plainMedian,
                    median(fresh) / plainMedian, median(reused) / onModelMedian,
                    freshResult != reusedResult || plainResult != reusedResult ||
                            onModelResult != reusedResult
                        ? " MISMATCH"
                        : "");
        return 0;
    }
    if (mode == "fresh-only") {
        std::printf("%d %.6f\n", freshResult, secondsOf(freshResult, model, false));
        return 0;
    }
    double reused = secondsOf(reusedResult, model, true);
    std::printf("%d %.6f", reusedResult, reused);
    if (mode == "fresh") {
        double fresh = secondsOf(freshResult, model, false);
        std::printf(" %.6f", fresh);
        if (freshResult != reusedResult)
            std::printf(" MISMATCH");
    }
    std::printf("\n");
    return 0;
}
