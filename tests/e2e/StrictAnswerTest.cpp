// What --strict prints for answers that are not written exactly in the answer format, and that
// every well-formed answer keeps the verdict it gets without the option.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramCase.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The exit status of a refused answer when --status is given; with --strict alone the same verdict
// is printed but the run ends with 0.
constexpr int malformedStatus = 15;

// Builds the entire expected standard output, final line feed included, so the comparison also
// catches a second message after the first. Lines and columns both count from 1.
std::string malformed(std::size_t line, unsigned column, const std::string& expected) {
    return "ERROR: malformed solution, line " + std::to_string(line) + " column " +
           std::to_string(column) + ": " + expected + "\n";
}

// The options are taken by value because the path of the temporary problem file is appended to
// them. The file object stays in scope until the run has ended and its result is returned.
RunResult runStrict(const std::string& problem, const std::string& answer,
                    std::vector<std::string> options = {"--strict", "--status"}) {
    TemporaryFile file(problem, ".mod");
    options.push_back(file.path());
    return runProgram(options, text(answer));
}

// The line end also follows the last line, and an empty list gives an empty string. Callers that
// want an unended last line append it themselves or strip the line feed afterwards.
std::string joined(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string answer;
    for (const std::string& line : lines)
        answer += line + lineEnd;
    return answer;
}

// A defective line between the lines that bring it where it is first possible (before) and
// the lines that would complete the answer (after).
struct Defect {
    // Becomes part of the test's name, so it must be unique among the rows and use only letters,
    // digits and underscores.
    std::string name;
    // Its length fixes the expected line number: the defect stands on line before.size() + 1,
    // which is 4 for the rows that start with model2.
    std::vector<std::string> before;
    std::string line;
    // Left out in the variants where the defect comes last; the verdict must be the same with and
    // without these lines.
    std::vector<std::string> after;
    // Points at the first character that breaks the format, or one past the end of the line when
    // something is missing: in "v 1 x" the x is column 5, and "v 1 2" lacks its closing 0 at
    // column 6. The CR of a CR LF line end does not change it.
    unsigned column;
    std::string expected;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Defect.
// Without it a failing row would be shown as a dump of the object's bytes.
void PrintTo(const Defect& row, std::ostream* os) {
    *os << row.name;
}

const char* const lineKind = "a line starts with c (a comment), s (the status) or v (values)";
const char* const spaceAfterV = "v is followed by a space";
// Covers a missing, misspelt or negative number and a tab as separator; a third number, a count of
// zero worlds and a count out of range have messages of their own.
const char* const headerShape = "the header is v NBVARS NBWORLDS, two whole numbers";
const char* const literalShape = "a literal is an integer, digits after an optional minus sign";
const char* const closingZero = "a valuation line ends with 0";
const char* const afterZero = "nothing follows the closing 0";
const char* const edgeShape = "an edge line is v r wA wB";
const char* const edgeWorlds = "an edge needs two worlds written wN";
// Fits only rows whose header declares two worlds, as model2 does. Worlds count from 0, so w2 is
// already outside.
const char* const twoWorlds = "the header declares 2 worlds: an edge joins worlds w0 to w1";

// Serves as the lines before a defect and as the lines after it, since the status may come before
// or after the value lines.
const std::vector<std::string> status = {"s SATISFIABLE"};
const std::vector<std::string> header = {"v 2 2"};
// After a header for two worlds the defective line takes the place of world 0's valuation, so
// these lines supply world 1, an edge and the status.
const std::vector<std::string> afterWorld0 = {"v 0", "v r w0 w1", "s SATISFIABLE"};
// Holds the valuations of both declared worlds, so any further line starting with v is read as an
// edge line.
const std::vector<std::string> model2 = {"v 2 2", "v 1 0", "v -1 2 0"};
const std::vector<std::string> afterEdge = {"v r w1 w0", "s SATISFIABLE"};

// clang-format off
std::vector<Defect> defects() {
    const std::string statusShape = "a status line is s SATISFIABLE or s UNSATISFIABLE";
    const std::string statusOnce = "the status comes once, and came on line 1";
    const std::string beyondTwo =
        "the header declares 2 variables: a literal lies between -2 and 2";
    // What a v line should be depends on how many came before it: a bare v lacks its closing 0
    // right after the header, but is a misshapen edge after model2. Within a line the leftmost
    // defect wins: in "v 2 2 x" the repeated variable at column 5 is reported, not the x at column
    // 7.
    return {
        // the kind of a line, comments and the status
        {"unknown_line_kind", {}, "x s SATISFIABLE", model2, 1, lineKind},
        {"empty_line", {}, "", model2, 1, lineKind},
        {"line_starting_with_space", {}, " v 2 2", model2, 1, lineKind},
        {"comment_without_space", {}, "cnf 3 4", status, 2,
         "a comment line starts with c and a space"},
        {"status_with_more_text", {}, "s SATISFIABLE by search", model2, 1, statusShape},
        {"status_in_lower_case", {}, "s satisfiable", model2, 1, statusShape},
        {"status_with_two_spaces", {}, "s  SATISFIABLE", model2, 1, statusShape},
        {"second_status_line", status, "s SATISFIABLE", model2, 1, statusOnce},
        {"unsatisfiable_after_satisfiable", status, "s UNSATISFIABLE", {}, 1, statusOnce},
        {"unsatisfiable_after_value_lines", model2, "s UNSATISFIABLE", {}, 1,
         "an unsatisfiable answer has no value lines"},
        // the header
        {"verbose_line_as_header", {}, "verbose: reading input", model2, 2, spaceAfterV},
        {"header_with_one_number", {}, "v 3", status, 4, headerShape},
        {"header_with_three_numbers", {}, "v 1 1 1", status, 7,
         "the header ends after its two numbers"},
        {"header_with_a_letter", {}, "v 1 x", status, 5, headerShape},
        {"header_negative_count", {}, "v -1 2", status, 3, headerShape},
        {"header_tab_separated", {}, "v 1\t1", status, 4, headerShape},
        {"header_without_worlds", {}, "v 1 0", status, 5, "the header declares at least one world"},
        {"header_count_too_large", {}, "v 2147483648 1", status, 3,
         "a count is at most 2147483647"},
        // valuation lines
        {"valuation_glued_to_v", header, "v1 0", afterWorld0, 2, spaceAfterV},
        {"valuation_written_value", header, "value 1 0", afterWorld0, 2, spaceAfterV},
        {"literal_with_letters", header, "v 1abc 0", afterWorld0, 4, literalShape},
        {"literal_with_plus_sign", header, "v +1 0", afterWorld0, 3, literalShape},
        {"literal_lone_minus", header, "v - 0", afterWorld0, 4, literalShape},
        {"literals_tab_separated", header, "v 1\t2 0", afterWorld0, 4, literalShape},
        {"literal_with_nul_byte", header, "v 1\0 0"s, afterWorld0, 4, literalShape},
        {"literal_beyond_header", header, "v 1 3 0", afterWorld0, 5, beyondTwo},
        {"negative_literal_beyond_header", header, "v -3 0", afterWorld0, 3, beyondTwo},
        {"variable_twice", header, "v 1 2 1 0", afterWorld0, 7,
         "variable 1 already has a value in world 0"},
        {"variable_with_both_signs", {"v 2 2", "v 0"}, "v 2 -1 -2 0", status, 8,
         "variable 2 already has a value in world 1"},
        {"large_variable_twice", {"v 2147483647 2"}, "v 2147483647 5 2147483647 0", afterWorld0,
         16, "variable 2147483647 already has a value in world 0"},
        {"repetition_before_other_defect", header, "v 2 2 x", afterWorld0, 5,
         "variable 2 already has a value in world 0"},
        {"literal_after_closing_zero", header, "v 1 0 2", afterWorld0, 7, afterZero},
        {"second_closing_zero", header, "v 1 0 0", afterWorld0, 7, afterZero},
        {"valuation_without_zero", header, "v 1 2", afterWorld0, 6, closingZero},
        {"bare_v_as_valuation", header, "v", afterWorld0, 2, closingZero},
        {"signed_closing_zero", header, "v 1 -0", afterWorld0, 5, "the closing 0 has no sign"},
        {"edge_read_as_valuation", {"v 2 2", "v 1 0"}, "v r w0 w1", status, 3, literalShape},
        // edge lines
        {"edge_without_w", model2, "v r 0 11", afterEdge, 5, edgeWorlds},
        {"edge_truncated", model2, "v r w0 w", afterEdge, 9, edgeWorlds},
        {"edge_with_one_world", model2, "v r w0", afterEdge, 7, edgeWorlds},
        {"edge_with_letters_after_world", model2, "v r w0 w1x", afterEdge, 10, edgeWorlds},
        {"edge_negative_world", model2, "v r w0 w-1", afterEdge, 9, edgeWorlds},
        {"edge_without_relation", model2, "v w0 w1", afterEdge, 3, edgeShape},
        {"edge_with_relation_number", model2, "v r1 w0 w1", afterEdge, 3, edgeShape},
        {"bare_v_as_edge", model2, "v", afterEdge, 2, edgeShape},
        {"edge_from_world_outside", model2, "v r w2 w0", afterEdge, 5, twoWorlds},
        {"edge_to_world_outside", model2, "v r w0 w7", afterEdge, 8, twoWorlds},
        {"edge_to_huge_world", model2, "v r w0 w99999999999999999999", afterEdge, 8, twoWorlds},
        {"edge_with_third_world", model2, "v r w0 w1 w1", afterEdge, 11,
         "an edge line ends after its two worlds"},
    };
}
// clang-format on

class StrictDefect : public testing::TestWithParam<Defect> {};

// The defect as early as it can come and as the last line, with LF, CR LF and no line end.
TEST_P(StrictDefect, IsTheVerdictWhereverItStands) {
    const Defect& row = GetParam();
    const std::size_t line = row.before.size() + 1;
    std::vector<std::string> whole = row.before;
    whole.push_back(row.line);
    const std::string lastLine = joined(row.before, "\n") + row.line;
    // The "last" answers are also incomplete, often without status or valuations; the defective
    // line must still be reported rather than what is missing after it.
    std::vector<std::pair<std::string, std::string>> answers = {
        {"first, LF", joined(whole, "\n") + joined(row.after, "\n")},
        {"first, CR LF", joined(whole, "\r\n") + joined(row.after, "\r\n")},
        {"last, LF", lastLine + "\n"},
        {"last, CR LF", joined(row.before, "\r\n") + row.line + "\r\n"},
    };
    // An empty line without a line end is no line at all: the empty_line row would become an empty
    // input, which has a different verdict.
    if (!row.line.empty())
        answers.push_back({"last, no line end", lastLine});
    const std::string verdict = malformed(line, row.column, row.expected);
    for (const auto& [where, answer] : answers)
        expectOutcome(runStrict("p1", answer), verdict, "", malformedStatus, where);
    // Without --status the text must stay the same while the exit status falls back to 0.
    expectOutcome(runStrict("p1", answers[0].second, {"--strict"}), verdict, "", 0,
                  "without --status");
}

INSTANTIATE_TEST_SUITE_P(Lines, StrictDefect, testing::ValuesIn(defects()),
                         [](const testing::TestParamInfo<Defect>& info) {
                             return info.param.name;
                         });

// What only the end of the input shows, placed on the line after the last one.
TEST(StrictAnswer, DefectsOfTheWholeAnswer) {
    // When header and status are both missing, as in the answer with only a comment, the status is
    // the one reported.
    const std::string noStatus = "the answer has a status line, s SATISFIABLE or s UNSATISFIABLE";
    const struct {
        std::vector<std::string> lines;
        std::string expected;
    } cases[] = {
        {{"v 1 1", "v 1 0"}, noStatus},
        {{"c only a comment"}, noStatus},
        {{"s SATISFIABLE"}, "a satisfiable answer has the header v NBVARS NBWORLDS"},
        {{"c solver", "s SATISFIABLE", "c done"},
         "a satisfiable answer has the header v NBVARS NBWORLDS"},
        {{"s SATISFIABLE", "v 1 3", "v 1 0", "v 0"},
         "the header declares 3 worlds, so as many valuation lines, but 2 follow it"},
    };
    for (const auto& c : cases) {
        const std::string verdict = malformed(c.lines.size() + 1, 1, c.expected);
        std::string unended = joined(c.lines, "\n");
        // Needs a non-empty string, so each case must have at least one line; the empty answer is
        // checked on its own after the loop.
        unended.pop_back();
        for (const std::string& answer : {joined(c.lines, "\n"), joined(c.lines, "\r\n"), unended})
            expectOutcome(runStrict("p1", answer), verdict, "", malformedStatus, answer);
    }
    expectOutcome(runStrict("p1", ""), malformed(1, 1, noStatus), "", malformedStatus, "empty");
}

// Well-formed answers: the verdict and status of a run without --strict, byte for byte.
void expectDefaultVerdict(const std::string& problem, const std::string& answer,
                          const std::vector<std::string>& options = {}) {
    TemporaryFile file(problem, ".mod");
    std::vector<std::string> plain = options;
    plain.insert(plain.end(), {"--status", file.path()});
    std::vector<std::string> strict = {"--strict"};
    // The strict run gets the same arguments with --strict in front, so that option is the only
    // difference between the two runs.
    strict.insert(strict.end(), plain.begin(), plain.end());
    const RunResult expected = runProgram(plain, text(answer));
    const RunResult result = runProgram(strict, text(answer));
    // If the plain run itself ended with this status, the comparison below could pass for an
    // answer that --strict refuses.
    EXPECT_NE(expected.status, malformedStatus) << answer;
    expectOutcome(result, expected.out, expected.err, expected.status, answer);
}

TEST(StrictAnswer, WellFormedAnswersKeepTheirVerdict) {
    // The rows mark what --strict must still accept: repeated and trailing spaces, a lone c, CR
    // LF, a missing last line end, a status after the values, a repeated edge, and any text after
    // an UNSATISFIABLE status. A header with zero variables and no valuation lines is also well
    // formed and gets the "No model" verdict.
    const struct {
        std::string problem;
        std::string answer;
        std::string verdict;
    } cases[] = {
        {"<r1> p1", "s SATISFIABLE\nv 1 2\nv -1 0\nv 1 0\nv r w0 w1\n", "OK 2\n"},
        {"<r1> p1",
         "c a comment\nc\nv  1   2  \nc between\nv   -1  0 \nv 1 0\nv  r  w0   w1  \n"
         "s SATISFIABLE\nc the end",
         "OK 2\n"},
        {"<r1> p1", "s SATISFIABLE\r\nv 1 2\r\nv -1 0\r\nv 1 0\r\nv r w0 w1\r\n", "OK 2\n"},
        {"<r1> p1", "s SATISFIABLE\nv 1 2\nv -1 0\nv 1 0\nv r w0 w1", "OK 2\n"},
        {"p1 & ~p2", "s SATISFIABLE\nv 2 1\nv 1 -2 0\nv r w0 w0\nv r w0 w0\n", "OK 1\n"},
        {"[r1] p1", "s SATISFIABLE\nv 1 2\nv 0\nv 0\n", "OK 2\n"},
        {"p1", "s SATISFIABLE\nv 1 1\nv 1 0\n", "OK 1\n"},
        {"p1", "s SATISFIABLE\nv 1 1\nv -1 0\n",
         "ERROR: model is incorrect\np1is not in w_0but its negation is !\n\n"},
        {"p1", "s SATISFIABLE\nv 0 2\n", "UNKNOWN: No model was provided.\n\n"},
        {"p1", "v 0 1\ns SATISFIABLE\n", "UNKNOWN: No model was provided.\n\n"},
        {"p1", "s UNSATISFIABLE\n", "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n"},
        {"p1", "c a comment\ns UNSATISFIABLE\r\nanything after it is not read\n",
         "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n"},
        {"p2147483647", "s SATISFIABLE\nv 2147483647 1\nv 2147483647 0\n", "OK 1\n"},
    };
    for (const auto& c : cases) {
        TemporaryFile file(c.problem, ".mod");
        // Comparing two runs alone would miss a verdict that is wrong in both, so the text is also
        // held against a fixed one.
        EXPECT_EQ(runProgram({"--strict", file.path()}, text(c.answer)).out, c.verdict) << c.answer;
        expectDefaultVerdict(c.problem, c.answer);
    }
}

TEST(StrictAnswer, RealAnswersKeepTheirVerdict) {
    const std::string benchmarks = sourcePath("tests/data/benchmarks");
    std::size_t answers = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(benchmarks) / "solutions")) {
        if (entry.path().extension() != ".sol")
            continue;
        ++answers;
        const std::string name = entry.path().stem().string();
        // Names starting with p-qbf get a different atom letter and no parser limit. Both runs
        // receive these options, so the comparison still measures --strict alone.
        const std::vector<std::string> options =
            name.rfind("p-qbf", 0) == 0
                ? std::vector<std::string>{"--atom-letter=v", "--no-parser-limit"}
                : std::vector<std::string>{};
        // An answer is paired with its formula by file name: solutions/NAME.sol belongs to
        // formulas/NAME.intohylo.
        expectDefaultVerdict(readWholeFile(benchmarks + "/formulas/" + name + ".intohylo"),
                             readWholeFile(entry.path().string()), options);
    }
    // A loop over an empty directory would check nothing and pass. The count must be changed
    // whenever an answer is added or removed.
    EXPECT_EQ(answers, 19u);
}

} // namespace
