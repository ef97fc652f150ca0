// Inputs no solver should print, but a verifier must meet calmly: each gets its outcome, with
// memory that follows the size of the input and not the numbers written in it.
#include <gtest/gtest.h>

#include <random>

#include "../../bench/EvaluationShapes.h"
#include "ProgramCase.h"

namespace {

// The sanitizer's own bookkeeping takes far more than any run needs.
constexpr long baselineMegabytes = builtWithAddressSanitizer ? 300 : 16;

struct HostileCase {
    ProgramCase run;
    long extraMegabytes; // allowed above what any run needs
};

void PrintTo(const HostileCase& row, std::ostream* os) {
    *os << row.run.name;
}

std::string hostileName(const testing::TestParamInfo<HostileCase>& info) {
    return info.param.run.name;
}

class HostileInputTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, GetsItsOutcomeWithinProportionalMemory) {
    const HostileCase& row = GetParam();
    RunResult result = runOnProblem(row.run.problem, row.run.solution);
    expectOutcome(result, row.run.out, row.run.err, row.run.status);
    RecordProperty("peakKilobytes", std::to_string(result.peakKilobytes));
    if (testWrapper().empty()) { // a wrapper's own memory would be counted too
        EXPECT_LE(result.peakKilobytes, (baselineMegabytes + row.extraMegabytes) * 1024);
    }
}

// Random bytes after a given first byte (fixed seed).
std::string garbage(std::size_t size, unsigned seed, char first) {
    std::mt19937 random(seed);
    std::string bytes(1, first);
    while (bytes.size() < size)
        bytes += char(random() & 0xFF);
    return bytes;
}

// Random bytes without any 's' and without a line that starts with 'v': no status line, no
// value line, whatever the seed.
std::string garbageWithoutModel(std::size_t size, unsigned seed) {
    std::string bytes = garbage(size, seed, '\x01');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == 's' || (bytes[i] == 'v' && (i == 0 || bytes[i - 1] == '\n')))
            bytes[i] = '#';
    return bytes;
}

// ( p1 & ... & p1 ) & ( p1 & ... ) & ...: flattening must stay linear in the formula's size.
std::string bracketedChains(std::size_t nbChains, std::size_t nbOperands) {
    std::string chain = "( " + repeat("p1 & ", nbOperands - 1) + "p1 )";
    return repeat(chain + " & ", nbChains - 1) + chain;
}

// An evaluation case: its peak may take twice the input and the results of every modal node at
// every world it reaches, at a quarter of a byte each.
HostileCase evaluationCase(const std::string& name, const shapes::Shape& shape,
                           const std::string& out) {
    const double bound = 2.0 * (double(shape.problem.size() + shape.solution.size()) +
                                double(shape.modalNodes) * double(shape.worldsReached) / 4);
    return {{name, shape.problem, text(shape.solution), out, "", 0},
            long(bound / (1 << 20)) + 1};
}

const Stdin p1True = model("v 1 1\nv 1 0\n");
const std::string noRoot = "UNKNOWN: \n\n";

std::vector<HostileCase> hostileCases() {
    using namespace std::string_literals;
    std::string longValuation = "v 1 1\n" + repeat("v 1", 1) + repeat(" 1", 5000000) + " 0\n";
    return {
        {{"garbage_problem", garbage(1 << 20, 1, '\x8f'), p1True,
          "LEXER: unrecognized token '\x8f'\n", "", 255},
         8},
        {{"garbage_solution", "p1", text(garbageWithoutModel(1 << 20, 2)),
          "ERROR: solution not in Kripke-CNF.\n", "", 0},
         8},
        {{"garbage_after_model", "p1",
          text("s SATISFIABLE\nv 1 1\nv 1 0\n" + garbage(1 << 20, 3, '\n')), "OK 1\n", "", 0},
         8},
        {{"nested_parentheses_100000", repeat("(", 100000) + "p1" + repeat(")", 100000), p1True,
          "c PARSER: memory exhausted near token '('\nc\n" + noRoot, "", 0},
         8},
        {{"identifier_beyond_64_bits", "p99999999999999999999999", model("v 1 1\nv 2147483647 0\n"),
          "OK 1\n", "", 0},
         8},
        {{"two_billion_worlds_three_lines", "p1 & ~p2 & [r1] p1",
          model("v 2 2000000000\nv 1 -2 0\nv 1 0\nv -1 0\n"), "OK 2000000000\n", "", 0},
         8},
        {{"literal_2147483647", "~p2147483647", model("v 1 1\nv -2147483647 0\n"), "OK 1\n", "", 0},
         8},
        {{"edges_far_outside_the_model", "[r1] p1",
          model("v 1 3\nv 0\nv 1 0\nv 1 0\nv r w0 w1\nv r w2000000000 w0\nv r w4000000000 w1\n"
                "v r w1 w2\nv r w0 w2\n"),
          "OK 3\n", "", 0},
         8},
        {{"hundred_conjunction_chains_of_4000", bracketedChains(100, 4000), model("v 1 1\nv 0\n"),
          "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n", "", 0},
         120},
        {{"valuation_line_of_ten_million_bytes", "p1", text("s SATISFIABLE\n" + longValuation),
          "OK 1\n", "", 0},
         40},
        {{"comment_line_of_ten_million_bytes", "p1",
          text("c" + repeat("s UNSATISFIABLE ", 700000) + "\ns SATISFIABLE\nv 1 1\nv 1 0\n"),
          "OK 1\n", "", 0},
         40},
        {{"status_after_ten_million_bytes", "p1",
          text(repeat("x", 10000000) + " s SATISFIABLE\nv 1 1\nv 1 0\n"), "OK 1\n", "", 0},
         40},
        evaluationCase("fan_of_200_diamonds_every_edge_twice", shapes::fanOfDiamonds(),
                       "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n"),
        evaluationCase("fan_of_200_boxes_over_tautologies", shapes::fanOfBoxes(), "OK 100001\n"),
        evaluationCase("diamonds_under_boxes_dense_graph", shapes::diamondsUnderBoxes(),
                       "OK 2000\n"),
        evaluationCase("alternating_boxes_and_diamonds_depth_12",
                       shapes::alternatingBoxesAndDiamonds(), "OK 10000\n"),
        evaluationCase("tree_every_edge_twice", shapes::treeWithEveryEdgeTwice(100000),
                       "OK 100000\n"),
        evaluationCase("formula_of_10e5_nodes_modal_depth_10",
                       shapes::trueFormulaOfModalDepth(100000), "OK 10000\n"),
    };
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileInputTest, testing::ValuesIn(hostileCases()), hostileName);

} // namespace
