// Formulas far deeper than any call stack: a chain of "->" has no parser limit.
#include <gtest/gtest.h>

#include "ProgramCase.h"

namespace {

// p1 -> p1 -> ... with `operands` operands: a tree as deep as the chain is long.
std::string implicationChain(std::size_t operands) {
    return "p1" + repeat(" -> p1", operands - 1);
}

TEST(DeepFormula, MillionImplicationsVerify) {
    RunResult result = runOnProblem(implicationChain(1000000), model("v 1 1\nv 1 0\n"));
    expectOutcome(result, "OK 1\n", "", 0);
}

TEST(DeepFormula, MillionImplicationsExplainAFailure) {
    // With p1 false the innermost implication is true and so is every level above it but the
    // ones whose right side decides: the chain ends with "-> p2", false at world 0.
    RunResult result =
        runOnProblem(implicationChain(1000000) + " -> p2", model("v 2 1\nv -1 -2 0\n"));
    expectOutcome(result, "ERROR: model is incorrect\np2is not in w_0but its negation is !\n\n", "",
                  0);
}

TEST(DeepFormula, BeyondTheDepthLimitIsRefusedWithAMessage) {
    RunResult result = runOnProblem(implicationChain(4000001), model("v 1 1\nv 1 0\n"));
    expectOutcome(result, "",
                  "modalcheck: the formula is nested more than 4000000 levels deep; it cannot "
                  "be checked\n",
                  3);
}

// Under ulimit -v the stack is smaller, and so is the deepest formula: refused, never a crash.
TEST(DeepFormula, AddressSpaceLimitLowersTheDepthLimit) {
    if (builtWithAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than any such limit";
    if (!testWrapper().empty())
        GTEST_SKIP() << "a wrapper needs address space of its own";
    TemporaryFile deepest(implicationChain(999999), ".mod");
    TemporaryFile tooDeep(implicationChain(1000001), ".mod");
    const std::size_t fourGigabytes = 4096000000; // a quarter for the stack: 1000000 levels
    expectOutcome(runProgram({deepest.path()}, model("v 1 1\nv 1 0\n"), fourGigabytes),
                  "OK 1\n", "", 0);
    expectOutcome(runProgram({tooDeep.path()}, model("v 1 1\nv 1 0\n"), fourGigabytes), "",
                  "modalcheck: the formula is nested more than 1000000 levels deep; it cannot "
                  "be checked\n",
                  3);
}

} // namespace
