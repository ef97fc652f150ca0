// --explain and --dot through the program: the witness after a false or unknown verdict, the
// location of problem-file errors, and the graph of the model; without them nothing changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ProgramCase.h"

namespace {

// Runs the program on problems and answers taken from examples/ or built as strings, and compares
// its output, status and graph file with literal text. A change of wording, indentation or line
// numbering in the program therefore has to be repeated here. The shared problem, the answer
// helper and the witness heading serve many of the cases. Where a graph is drawn, its text is
// checked before Graphviz is looked for, so those checks run without it.
const std::string problem = sourcePath("examples/box-and-diamond.mod");

Stdin answer(const std::string& name) {
    return Stdin{Stdin::File, sourcePath("examples/" + name)};
}

const std::string witnessHeading =
    "c witness on the normalised formula (the tree that is evaluated), from w_0:\n";

// An AND is unknown when no conjunct is false and at least one is unknown. Only the box is unknown
// here, because w_2 has no value for p1 or p2, so the witness follows that conjunct alone, crosses
// the edge to w_2 and ends at both literals.
TEST(Explain, WitnessOfTheShippedUnknownExample) {
    RunResult result = runProgram({"--explain", problem}, answer("box-and-diamond-unknown.sol"));
    expectOutcome(
        result,
        "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n" + witnessHeading +
            "c w_0: (<r1>p1 & [r1](p1 | p2) & ~p3) is unknown: none of its 3 conjuncts is false, "
            "1 is unknown\n"
            "c   w_0: [r1](p1 | p2) is unknown: its operand is unknown at the successor below\n"
            "c     w_2 (edge w_0 -> w_2, answer line 8): (p1 | p2) is unknown: none of its 2 "
            "disjuncts is true (0 false, 2 unknown)\n"
            "c       w_2: p1 is unknown: the valuation of w_2 (answer line 6) has no value for p1\n"
            "c       w_2: p2 is unknown: the valuation of w_2 (answer line 6) has no value for p2\n",
        "", 0);
}

// One false conjunct settles an AND, while an OR is false only if all its disjuncts are. The
// witness therefore shows one branch at the AND and both at the OR, where w_2 has ~p1 and ~p2.
TEST(Explain, WitnessOfTheShippedIncorrectExample) {
    RunResult result = runProgram({"--explain", problem}, answer("box-and-diamond-wrong.sol"));
    expectOutcome(
        result,
        "ERROR: model is incorrect\np2is not in w_2but its negation is !\n\n" + witnessHeading +
            "c w_0: (<r1>p1 & [r1](p1 | p2) & ~p3) is false: 1 of its 3 conjuncts is false\n"
            "c   w_0: [r1](p1 | p2) is false: its operand is false at the successor below\n"
            "c     w_2 (edge w_0 -> w_2, answer line 8): (p1 | p2) is false: all its 2 disjuncts "
            "are false\n"
            "c       w_2: p1 is false: the valuation of w_2 (answer line 6) has ~p1\n"
            "c       w_2: p2 is false: the valuation of w_2 (answer line 6) has ~p2\n",
        "", 0);
}

// The chain groups to the left: (p1 -> p2) -> p3 normalises to ((p1 & ~p2) | p3). w_3 has ~p1 and
// ~p3 but no value for p2, so just one of the conjuncts p1 and ~p2 is false.
TEST(Explain, TheTextAsWrittenStandsBesideTheNormalisedTree) {
    RunResult result = runProgram(
        {"--explain", sourcePath("examples/chain.mod")},
        text("s SATISFIABLE\nv 3 4\nv 0\nv 0\nv 0\nv -1 -3 0\nv r w0 w1\nv r w1 w2\nv r w2 w3\n"));
    EXPECT_NE(result.out.find("c       w_3 (edge w_2 -> w_3, answer line 9): ((p1 & ~p2) | p3) "
                              "(written p1 -> p2 -> p3) is false: all its 2 disjuncts are false\n"
                              "c         w_3: p3 is false: the valuation of w_3 (answer line 6) "
                              "has ~p3\n"
                              "c         w_3: (p1 & ~p2) (written ~(p1 -> p2)) is false: 1 of its "
                              "2 conjuncts is false\n"),
              std::string::npos)
        << result.out;
}

TEST(Explain, NothingMoreForVerifiedOrUncheckedAnswers) {
    const struct {
        const char* answer;
        const char* out;
    } rows[] = {
        {"box-and-diamond.sol", "OK 3\n"},
        {"unsatisfiable.sol", "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n"},
    };
    for (const auto& row : rows) {
        RunResult result = runProgram({"--explain", problem}, answer(row.answer));
        expectOutcome(result, row.out, "", 0, row.answer);
    }
}

TEST(Explain, BenchmarkWithoutValuesForP0SaysSo) {
    const std::string benchmarks = sourcePath("tests/data/benchmarks");
    RunResult result = runProgram({"--explain", benchmarks + "/formulas/k_branch_n.0001.intohylo"},
                                  Stdin{Stdin::File, benchmarks + "/solutions/k_branch_n.0001.sol"});
    EXPECT_EQ(result.status, 0);
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the verdict and the heading.
    EXPECT_EQ(result.out.rfind("UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n" +
                                   witnessHeading,
                               0),
              0u)
        << result.out;
    // In these answers a 0 ends the valuation line, so no literal can give p0 a value.
    EXPECT_NE(result.out.find("c         w_0: ~p0 is unknown: p0 never has a value"),
              std::string::npos)
        << result.out;
}

TEST(Explain, ProblemFileErrorsAreLocated) {
    const std::string longLine = "begin\n" + repeat("p1 & ", 40) + "& p2\nend\n";
    TemporaryFile syntax(longLine, ".mod");
    TemporaryFile lexer("p1 & q\n", ".mod");
    TemporaryFile unfinished("(p1 &", ".mod");
    // The caret is padded by the path, the printed position and the excerpt before the token: for
    // "p1 & q" that is the path's length, 6 for ":1:6: " and 5 for "p1 & ". The files are held by
    // reference and must outlive the table.
    const struct {
        const TemporaryFile& file;
        std::string out;
        int status;
    } rows[] = {
        // the excerpt is cut to 80 bytes of the line, from 40 before the token
        {syntax,
         "c PARSER: syntax error near token '&'\nc\nc " + syntax.path() + ":2:201: " +
             repeat("p1 & ", 8) + "& p2\nc " + std::string(syntax.path().size() + 8 + 40, ' ') +
             "^\nUNKNOWN: \n\nc no formula was read, so there is no witness\n",
         0},
        {lexer,
         "LEXER: unrecognized token 'q'\nc " + lexer.path() + ":1:6: p1 & q\nc " +
             std::string(lexer.path().size() + 6 + 5, ' ') + "^\n",
         255},
        // at the end of the input the place is the end
        {unfinished,
         "c PARSER: syntax error\nc\nc " + unfinished.path() + ":1:6: (p1 &\nc " +
             std::string(unfinished.path().size() + 6 + 5, ' ') +
             "^\nUNKNOWN: \n\nc no formula was read, so there is no witness\n",
         0},
    };
    for (const auto& row : rows) {
        RunResult result = runProgram({"--explain", row.file.path()}, text("s SATISFIABLE\nv 2 1\n"));
        expectOutcome(result, row.out, "", row.status, row.file.path());
    }
}

TEST(Explain, WithoutTheOptionTheOutputIsUnchanged) {
    TemporaryFile lexer("p1 & q\n", ".mod");
    RunResult located = runProgram({lexer.path()}, text("s SATISFIABLE\nv 2 1\n"));
    expectOutcome(located, "LEXER: unrecognized token 'q'\n", "", 255);
    RunResult unknown = runProgram({problem}, answer("box-and-diamond-unknown.sol"));
    expectOutcome(unknown, "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n", "", 0);
}

std::string dotProgram() {
    return std::system("command -v dot >/dev/null 2>&1") == 0 ? "dot" : "";
}

TEST(Dot, GraphvizAcceptsTheGraphWithTheWitnessInColour) {
    TemporaryFile graph("", ".dot");
    RunResult result =
        runProgram({"--dot=" + graph.path(), problem}, answer("box-and-diamond-unknown.sol"));
    expectOutcome(result, "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n", "", 0);
    // The whole text is compared, so order counts too: the witness worlds w0 and w2 come before
    // w1.
    const std::string drawn = readWholeFile(graph.path());
    EXPECT_EQ(drawn,
              "digraph model {\n"
              "  node [shape=box, fontname=\"monospace\"];\n"
              "  w0 [label=\"w_0\\n~p3\", peripheries=2, color=red, fontcolor=red];\n"
              "  w2 [label=\"w_2\\nno value\\nwitness: p1 unknown p2 unknown\", color=red, "
              "fontcolor=red];\n"
              "  w1 [label=\"w_1\\np1\"];\n"
              "  w0 -> w1;\n"
              "  w0 -> w2 [color=red, penwidth=2];\n"
              "}\n");
    // GTEST_SKIP returns from the test, so checks that do not need dot have to stand above it.
    if (dotProgram().empty())
        GTEST_SKIP() << "dot (Debian's graphviz) is not installed: the graph was not rendered";
    TemporaryFile svg("", ".svg");
    EXPECT_EQ(std::system(("dot -Tsvg " + graph.path() + " -o " + svg.path()).c_str()), 0);
    EXPECT_NE(readWholeFile(svg.path()).find("<svg"), std::string::npos);
}

TEST(Dot, LargeModelsAreCutAndSummarised) {
    std::string solution = "s SATISFIABLE\nv 1 1000\n";
    for (int world = 0; world < 1000; ++world)
        solution += "v 1 0\n";
    // Valuation lines are positional, so all 1000 come before the first edge. The 999 edges form
    // one chain from w0 to w999.
    for (int world = 0; world + 1 < 1000; ++world)
        solution += "v r w" + std::to_string(world) + " w" + std::to_string(world + 1) + "\n";
    // Three boxes lead from w_0 to w_3, where p1 holds and ~p1 fails, so the red path lies within
    // the drawn part.
    TemporaryFile formula("[r1] [r1] [r1] ~p1", ".mod");
    TemporaryFile graph("", ".dot");
    RunResult result = runProgram({"--dot=" + graph.path(), formula.path()}, text(solution));
    EXPECT_EQ(result.out, "ERROR: model is incorrect\n~p1is not in w_3but its negation is !\n\n");
    const std::string drawn = readWholeFile(graph.path());
    EXPECT_NE(drawn.find("w2 -> w3 [color=red, penwidth=2];"), std::string::npos);
    // 1000 worlds less 700 leaves 300, w0 to w299. The one edge counted matches w299 -> w300,
    // which leaves the drawn part; the 699 edges between undrawn worlds are not in the number.
    EXPECT_NE(drawn.find("not drawn: 700 worlds, and 1 edges"), std::string::npos);
    EXPECT_EQ(drawn.find("w300 ["), std::string::npos);
    if (dotProgram().empty())
        GTEST_SKIP() << "dot (Debian's graphviz) is not installed: the graph was not rendered";
    EXPECT_EQ(std::system(("dot -Tsvg " + graph.path() + " -o /dev/null").c_str()), 0);
}

// The verdict is still printed, so only the status and standard error tell a caller that the graph
// is missing. The status is 5 for this verified model, and 50 once --status is given.
TEST(Dot, AGraphThatCannotBeWrittenEndsTheRunWithItsStatus) {
    RunResult result = runProgram({"--dot=/nonexistent/graph.dot", problem},
                                  answer("box-and-diamond.sol"));
    expectOutcome(result, "OK 3\n",
                  "modalcheck: the graph could not be written to /nonexistent/graph.dot: No such "
                  "file or directory\n",
                  5);
    RunResult byClass = runProgram({"--status", "--dot=/nonexistent/graph.dot", problem},
                                   answer("box-and-diamond.sol"));
    EXPECT_EQ(byClass.status, 50);
}

} // namespace
