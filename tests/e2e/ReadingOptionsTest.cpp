// The two options that read problem files the default reading cannot: --no-parser-limit for
// formulas with more than 10000 pending symbols, --atom-letter=v for atoms written vN.
#include <gtest/gtest.h>

#include "ProgramCase.h"

namespace {

// Each test runs the program on a formula with some reading options and an answer on standard
// input, then compares output and status. runOnText puts a literal formula in a temporary file and
// hands it to runWith, which appends the path to the options; benchmark formulas reach runWith
// through formula.
const std::string benchmarks = sourcePath("tests/data/benchmarks");
// One world with no literals, so no atom has a value there.
const std::string valuelessModel = "s SATISFIABLE\nv 1 1\nv 0\n";
// This verdict comes from evaluating the formula, so it shows that reading succeeded although
// nothing is verified.
const std::string readIntoTree = "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n";

RunResult runWith(std::vector<std::string> options, const std::string& problemPath,
                  const Stdin& answer) {
    options.push_back(problemPath);
    return runProgram(options, answer);
}

RunResult runOnText(const std::vector<std::string>& options, const std::string& problem,
                    const std::string& answer) {
    // Must outlive the run: it is destroyed only after the returned result has been made.
    TemporaryFile file(problem, ".mod");
    return runWith(options, file.path(), text(answer));
}

std::string formula(const std::string& name) {
    return benchmarks + "/formulas/" + name + ".intohylo";
}

TEST(ReadingOptions, DeepBenchmarksAreReadWithoutTheParserLimit) {
    for (const char* name : {"k_t4p_n.1000", "QS51_8_6.cnf_1.0_1_1", "QS55_8_1.cnf_0.01_1_2"}) {
        expectOutcome(runWith({"--no-parser-limit"}, formula(name), text(valuelessModel)),
                      readIntoTree, "", 0, name);
        // With --status the same UNKNOWN verdict exits with 20 instead of 0.
        expectOutcome(
            runWith({"--no-parser-limit", "--status"}, formula(name), text(valuelessModel)),
            readIntoTree, "", 20, name);
    }
}

TEST(ReadingOptions, StackLimitHoldsByDefaultOnly) {
    // The 4999 pairs of atom and & leave 9998 symbols pending, so the default limit is met only at
    // the last atom, the token the message names.
    const std::string ands = repeat("p1 & ", 4999) + "p5000";
    const std::string parentheses = repeat("(", 20000) + "p1" + repeat(")", 20000);
    const std::string answer = "s SATISFIABLE\nv 5000 1\nv 1 5000 0\n";
    expectOutcome(runOnText({}, ands, answer),
                  "c PARSER: memory exhausted near token 'p5000'\nc\nUNKNOWN: \n\n", "", 0);
    expectOutcome(runOnText({"--no-parser-limit"}, ands, answer), "OK 1\n", "", 0);
    expectOutcome(runOnText({"--no-parser-limit"}, parentheses, answer), "OK 1\n", "", 0);
    // World 0 has no successors, so the outermost box holds although p1 is true there.
    expectOutcome(runOnText({"--no-parser-limit"}, repeat("[r1] ", 20000) + "~p1", answer),
                  "OK 1\n", "", 0);
}

TEST(ReadingOptions, AtomsWrittenWithV) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string out;
    } cases[] = {
        {"p-qbf-cnf-K4-C10-V04-D4.2", {"--atom-letter=v"}, "OK 1\n"},
        {"p-qbf-cnf-K4-C30-V16-D4.1",
         {"--atom-letter=v"},
         "c PARSER: memory exhausted near token '~'\nc\nUNKNOWN: \n\n"},
        {"p-qbf-cnf-K4-C30-V16-D4.1", {"--atom-letter=v", "--no-parser-limit"}, "OK 1\n"},
        {"p-qbf-cnfLadn-K4-C10-V4-D4.2", {"--atom-letter=v"}, readIntoTree},
        {"p-qbf-cnfLadn-K4-C50-V16-D6.5", {"--atom-letter=v"}, readIntoTree},
    };
    // The second and third rows differ only in --no-parser-limit, which turns the parser's failure
    // into a verdict.
    for (const auto& c : cases)
        expectOutcome(runWith(c.options, formula(c.name), text(valuelessModel)), c.out, "", 0,
                      c.name);
    // the solvers' answers to two of them verify, and are well formed
    for (const char* name : {"p-qbf-cnf-K4-C10-V04-D4.2", "p-qbf-cnf-K4-C30-V16-D4.1"})
        expectOutcome(runWith({"--strict", "--atom-letter=v", "--no-parser-limit", "--status"},
                              formula(name),
                              Stdin{Stdin::File, benchmarks + "/solutions/" + name + ".sol"}),
                      "OK 1\n", "", 0, name);
}

TEST(ReadingOptions, AtomLetterReplacesP) {
    // The option changes the letter in formulas only: the answer's lines still start with v, and
    // its 1 and -2 make v1 true and v2 false.
    const std::string answer = "s SATISFIABLE\nv 2 1\nv 1 -2 0\n";
    expectOutcome(runOnText({"--atom-letter=v"}, "v1 & ~v2 & (v1 <-> v1)", answer), "OK 1\n", "",
                  0);
    expectOutcome(runOnText({"--atom-letter=v"}, "v1 & p2", answer),
                  "LEXER: unrecognized token 'p'\n", "", 255);
    expectOutcome(runOnText({"--atom-letter=p"}, "p1 & v2", answer),
                  "LEXER: unrecognized token 'v'\n", "", 255);
    // Even the chosen letter is no atom without a number after it.
    expectOutcome(runOnText({"--atom-letter=v"}, "v", answer), "LEXER: unrecognized token 'v'\n",
                  "", 255);
}

} // namespace
