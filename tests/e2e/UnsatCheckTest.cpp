// --check-unsat: an answer's claim of unsatisfiability confirmed, refuted or left undecided.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "../Pigeonholes.h"
#include "ProgramCase.h"

namespace {

// Runs the program on a formula and an answer, in nearly every case a claim of unsatisfiability,
// and checks the verdict. The table covers the three outcomes and the claims left unchecked; the
// single tests after it cover JSON output, a malformed budget, and the memory and time the check
// may take. The strings come before the table because it copies them at start-up, in order of
// definition.
const std::string claim = "s UNSATISFIABLE\n";
// Expected without the option, and also with it when the formula is empty or does not parse.
const std::string unchecked = "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n";

struct CheckCase {
    std::string name;
    std::vector<std::string> options;
    std::string problem;
    std::string answer;
    std::string out;
    int status;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CheckCase.
void PrintTo(const CheckCase& row, std::ostream* os) {
    *os << row.name;
}

// w0 needs one successor where p1 is false and one where it is true: w1 has -1 and w2 has 1.
// Behind the "c " prefix, the lines form an answer in the format the reader takes.
const std::string refutedTwoDiamonds =
    "ERROR: UNSATISFIABLE claim refuted by a model of 3 worlds\n"
    "c s SATISFIABLE\nc v 1 3\nc v 0\nc v -1 0\nc v 1 0\nc v r w0 w1\nc v r w0 w2\n";

// With --status the exit is 1 for confirmed, 11 for refuted and 21 for undecided; without it, 0
// for all three. In the p0 row, atom 0 cannot be a literal because 0 ends a valuation line, so its
// values at w0 and w1 follow as 1 and -1 on a comment line. The pigeonhole rows need a formula
// that stays undecided for 1 s, whether the budget or --time-limit sets that second.
const std::vector<CheckCase> checkCases = {
    {"confirmed", {"--check-unsat"}, "p1 & [r1] p2 & <r1> ~ p2", claim, "OK UNSATISFIABLE\n", 0},
    {"confirmed_with_status", {"--status", "--check-unsat"}, "<r1> p1 & [r1] ~ p1", claim,
     "OK UNSATISFIABLE\n", 1},
    {"refuted", {"--check-unsat"}, "<r1> p1 & <r1> ~ p1", claim, refutedTwoDiamonds, 0},
    {"refuted_with_status", {"--status", "--check-unsat=5"}, "<r1> p1 & <r1> ~ p1", claim,
     refutedTwoDiamonds, 11},
    {"refuted_with_p0_values_on_a_line_of_their_own",
     {"--check-unsat"},
     "p0 & <r1> ~ p0 & [r1] p2",
     claim,
     "ERROR: UNSATISFIABLE claim refuted by a model of 2 worlds\n"
     "c s SATISFIABLE\nc v 2 2\nc v 0\nc v 2 0\nc v r w0 w1\nc c p0 1 -1\n",
     0},
    {"claim_after_a_model", {"--check-unsat"}, "p1", "s SATISFIABLE\nv 1 1\nv 1 0\n" + claim,
     "ERROR: UNSATISFIABLE claim refuted by a model of 1 world\n"
     "c s SATISFIABLE\nc v 1 1\nc v 1 0\n",
     0},
    {"undecided_within_the_budget", {"--status", "--check-unsat=1"}, pigeonholes(12), claim,
     "UNKNOWN: UNSATISFIABLE claim not decided within 1 s\n", 21},
    {"undecided_within_the_time_limit", {"--time-limit=1", "--check-unsat"}, pigeonholes(12),
     claim, "UNKNOWN: UNSATISFIABLE claim not decided within 1 s\n", 0},
    {"model_answers_unaffected", {"--check-unsat"}, "p1", "s SATISFIABLE\nv 1 1\nv 1 0\n",
     "OK 1\n", 0},
    {"claim_unchecked_without_the_option", {}, "<r1> p1 & <r1> ~ p1", claim, unchecked, 0},
    {"claim_unchecked_for_a_defective_problem", {"--check-unsat"}, "p1 p2", claim,
     "c PARSER: syntax error near token 'p2'\nc\n" + unchecked, 0},
    {"claim_unchecked_without_a_formula", {"--check-unsat"}, "", claim, unchecked, 0},
};

class UnsatCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(UnsatCheck, PrintsTheOutcomeOfTheDecision) {
    const CheckCase& row = GetParam();
    TemporaryFile problem(row.problem, ".mod");
    std::vector<std::string> arguments = row.options;
    arguments.push_back(problem.path());
    expectOutcome(runProgram(arguments, text(row.answer)), row.out, "", row.status);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, UnsatCheck, testing::ValuesIn(checkCases),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                             // Becomes part of the test's name, so row names must be unique and
                             // use only letters, digits and underscores.
                             return info.param.name;
                         });

TEST(UnsatCheckOption, JsonOutputNamesTheOutcome) {
    TemporaryFile problem("<r1> p1 & [r1] ~ p1", ".mod");
    RunResult result = runProgram({"--format=json", "--check-unsat", problem.path()}, text(claim));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and fields after the verdict may vary.
    EXPECT_EQ(result.out.rfind("{\"class\":\"unsatisfiability-confirmed\",\"status\":0,"
                               "\"verdict\":\"OK UNSATISFIABLE\\n\"",
                               0),
              0u)
        << result.out;
    EXPECT_EQ(result.status, 0);
}

TEST(UnsatCheckOption, TakesOnlyAWholeNumberOfSeconds) {
    TemporaryFile problem("p1", ".mod");
    RunResult result = runProgram({"--check-unsat=soon", problem.path()}, text(claim));
    // A bad budget is refused without any verdict being printed.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("invalid budget 'soon'"), std::string::npos) << result.err;
    EXPECT_EQ(result.status, 64);
}

// The benchmark formula whose model has 896082 worlds needs more than a gigabyte to decide: under
// a limit of 400 MB the check stops at its memory bound, half of the address space left.
TEST(UnsatCheckOption, EndsUndecidedAtItsMemoryBound) {
    if (builtWithAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than any such limit";
    if (!testWrapper().empty())
        GTEST_SKIP() << "a wrapper needs address space of its own";
    const std::string formula = sourcePath(
        "tests/data/benchmarks/formulas/p-qbf-cnfSSS-K4-C50-V16-D6.1.dfg.asc.intohylo");
    // In bytes, about 381 MiB. Half of that is about 190 MiB, so a bound taken from what is left
    // stays under 200.
    const std::size_t fourHundredMegabytes = 400000000;
    const std::regex boundLine("UNKNOWN: UNSATISFIABLE claim not decided: the search reached its "
                               "memory bound of ([0-9]+) MiB\n");
    for (const std::string& status : {std::string("--status"), std::string("--strict")}) {
        const RunResult result =
            runProgram({status, "--check-unsat", formula}, text(claim), fourHundredMegabytes);
        std::smatch bound;
        // Must stop the test on a mismatch, because bound[1] is read as a number next.
        ASSERT_TRUE(std::regex_match(result.out, bound, boundLine)) << result.out;
        EXPECT_GT(std::stoul(bound[1]), 100u);
        EXPECT_LT(std::stoul(bound[1]), 200u);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, status == "--status" ? 21 : 0);
    }
}

// A conjunction of 40,000 atoms, read without the parser's limit.
std::string longConjunction() {
    std::string text = "p1";
    for (int atom = 2; atom <= 40000; ++atom)
        text += " & p" + std::to_string(atom);
    return text;
}

// The decider's view of the formula is built only for an answer that claims unsatisfiability:
// with the option, a model answer takes the memory it takes without it.
TEST(UnsatCheckOption, BuildsNothingForAnAnswerWithAModel) {
    TemporaryFile problem(longConjunction(), ".mod");
    // Gives a value to p1 alone; the verdict itself does not matter, as the two runs are compared
    // with each other.
    const Stdin answer = text("s SATISFIABLE\nv 1 1\nv 1 0\n");
    const RunResult without = runProgram({"--no-parser-limit", problem.path()}, answer);
    const RunResult with =
        runProgram({"--no-parser-limit", "--check-unsat", problem.path()}, answer);
    EXPECT_EQ(with.out, without.out);
    EXPECT_EQ(with.status, without.status);
    // Allows 1 MiB of difference between the runs.
    EXPECT_LE(with.peakKilobytes, without.peakKilobytes + 1024);
    // and the claim is decided in a normal form of a node per atom
    const RunResult claimed =
        runProgram({"--no-parser-limit", "--check-unsat", problem.path()}, text(claim));
    EXPECT_EQ(claimed.out.rfind("ERROR: UNSATISFIABLE claim refuted by a model of 1 world\n", 0),
              0u);
    // 64 MiB over 40000 atoms is about 1.6 KiB each, too little for a form that grows with the
    // square of the atom count.
    EXPECT_LE(claimed.peakKilobytes, without.peakKilobytes + 64 * 1024);
}

// The budget covers the reading of the formula into the decider's view: on the 2 MB benchmark
// formula the check ends within its budget of 2 s of what the run takes without the option.
TEST(UnsatCheckOption, KeepsItsBudgetForALargeFormula) {
    const std::string formula =
        sourcePath("tests/data/benchmarks/formulas/QS51_8_6.cnf_1.0_1_1.intohylo");
    const auto timed = [&](const std::vector<std::string>& arguments, RunResult& result) {
        const auto start = std::chrono::steady_clock::now();
        result = runProgram(arguments, text(claim));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    RunResult plain, checked;
    // The claim stays unchecked in this run, so its time stands for starting the program and
    // reading the input.
    const double reading = timed({"--no-parser-limit", formula}, plain);
    const double checking = timed({"--no-parser-limit", "--check-unsat=2", formula}, checked);
    EXPECT_EQ(plain.out, unchecked);
    // The machine's speed decides which outcome is reached, so each one is accepted.
    EXPECT_TRUE(checked.out == "OK UNSATISFIABLE\n" ||
                checked.out.rfind("ERROR: UNSATISFIABLE claim refuted", 0) == 0 ||
                checked.out == "UNKNOWN: UNSATISFIABLE claim not decided within 2 s\n")
        << checked.out;
    // The bound scales with the machine: if the plain run takes 1.5 s, the check must end within 2
    // * 1.5 + 2 + 3 = 8 s, where 2 is the budget and 3 is slack.
    EXPECT_LT(checking, 2 * reading + 2 + 3) << "the run took " << checking << " s";
}

} // namespace
