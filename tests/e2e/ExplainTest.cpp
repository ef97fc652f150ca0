// --explain and --dot through the program: the witness after a false or unknown verdict, the
// location of problem-file errors, and the graph of the model; without them nothing changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "ProgramCase.h"

namespace {

// Shared by the witness and graph tests. The places they expect, such as 4:18, are lines and
// columns of this file, so even a change of its layout breaks them.
const std::string problem = sourcePath("examples/box-and-diamond.mod");

// Hands a shipped answer to the program as standard input. Several tests have a local variable of
// the same name, which hides this function there.
Stdin answer(const std::string& name) {
    return Stdin{Stdin::File, sourcePath("examples/" + name)};
}

// Follows the verdict and its blank line. Like the lines of the witness it starts with "c", and it
// stands alone here because several tests build their expected output on it.
const std::string witnessHeading =
    "c witness on the normalised formula (the tree that is evaluated), from w_0:\n";

// Each step down indents by two blanks and goes only into parts that failed to hold. A conjunction
// with no false part but an unknown one is unknown, and so passes the missing values of p1 and p2
// in w_2 up through the disjunction and the box to w_0. The other two conjuncts are not listed, as
// they do not cause the verdict.
TEST(Explain, WitnessOfTheShippedUnknownExample) {
    RunResult result = runProgram({"--explain", problem}, answer("box-and-diamond-unknown.sol"));
    expectOutcome(
        result,
        "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n" + witnessHeading +
            "c w_0: (<r1>p1 & [r1](p1 | p2) & ~p3) at 3:1 is unknown: none of its 3 conjuncts is "
            "false, 1 is unknown\n"
            "c   w_0: [r1](p1 | p2) at 4:11 is unknown: its operand is unknown at the successor "
            "below\n"
            "c     w_2 (edge w_0 -> w_2, answer line 8): (p1 | p2) at 4:18 is unknown: none of its 2 "
            "disjuncts is true (0 false, 2 unknown)\n"
            "c       w_2: p1 at 4:18 is unknown: the valuation of w_2 (answer line 6) has no value "
            "for p1\n"
            "c       w_2: p2 at 4:23 is unknown: the valuation of w_2 (answer line 6) has no value "
            "for p2\n",
        "", 0);
}

// The same path as for the unknown example, but w_2 now has ~p1 and ~p2. With both disjuncts false
// the box is false, and one false conjunct is enough to make the whole formula false. The verdict
// names just p2, while the witness lists both literals.
TEST(Explain, WitnessOfTheShippedIncorrectExample) {
    RunResult result = runProgram({"--explain", problem}, answer("box-and-diamond-wrong.sol"));
    expectOutcome(
        result,
        "ERROR: model is incorrect\np2is not in w_2but its negation is !\n\n" + witnessHeading +
            "c w_0: (<r1>p1 & [r1](p1 | p2) & ~p3) at 3:1 is false: 1 of its 3 conjuncts is "
            "false\n"
            "c   w_0: [r1](p1 | p2) at 4:11 is false: its operand is false at the successor below\n"
            "c     w_2 (edge w_0 -> w_2, answer line 8): (p1 | p2) at 4:18 is false: all its 2 "
            "disjuncts are false\n"
            "c       w_2: p1 at 4:18 is false: the valuation of w_2 (answer line 6) has ~p1\n"
            "c       w_2: p2 at 4:23 is false: the valuation of w_2 (answer line 6) has ~p2\n",
        "", 0);
}

// The chain groups to the left: (p1 -> p2) -> p3 becomes ~(p1 -> p2) | p3 and then (p1 & ~p2) |
// p3. In w_3 p1 and p3 are false, so both disjuncts fail. p2 has no value there, yet ~p2 is not
// listed, because the false p1 already decides the conjunction.
TEST(Explain, TheTextAsWrittenStandsBesideTheNormalisedTree) {
    RunResult result = runProgram(
        {"--explain", sourcePath("examples/chain.mod")},
        text("s SATISFIABLE\nv 3 4\nv 0\nv 0\nv 0\nv -1 -3 0\nv r w0 w1\nv r w1 w2\nv r w2 w3\n"));
    EXPECT_NE(result.out.find("c       w_3 (edge w_2 -> w_3, answer line 9): ((p1 & ~p2) | p3) "
                              "(written p1 -> p2 -> p3) at 3:18 is false: all its 2 disjuncts are "
                              "false\n"
                              "c         w_3: (p1 & ~p2) (written ~(p1 -> p2)) at 3:18 is false: 1 "
                              "of its 2 conjuncts is false\n"
                              "c           w_3: p1 at 3:18 is false: the valuation of w_3 (answer "
                              "line 6) has ~p1\n"
                              "c         w_3: p3 at 3:30 is false: the valuation of w_3 (answer line "
                              "6) has ~p3\n"),
              std::string::npos)
        << result.out;
}

// A solver's correct answer of a benchmark family with one literal flipped: the witness leads
// to that literal, through a chain of nested conjunctions that the merged boxes made.
TEST(Explain, WitnessLeadsToTheFlippedLiteralOfAFamily) {
    const std::string benchmarks = sourcePath("tests/data/benchmarks");
    const struct {
        const char* family;
        int valuationLine; // the line of the answer that is flipped, from 1
        // Has to be the beginning of that line as it stands in the shipped answer, without the
        // line break, which stays untouched.
        const char* from;
        const char* to;
        // Both verdicts are UNKNOWN although the flipped literal is false. A diamond for which no
        // listed successor makes the operand true counts as unknown, not false. In the first row
        // p6 is false in w_1, so (p6 | <r1>~p2) rests on its diamond and is unknown. The same
        // happens with ~p4 and ~p6, which gives the 3 unknown conjuncts.
        std::string out;
    } rows[] = {
        {"k_path_n.0002", 4, "v -1 -2 -3 4 -5 6 0", "v -1 -2 -3 4 -5 -6 0",
         "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n" + witnessHeading +
             "c w_0: (<r1>~p1 & <r1>~p2 & <r1>~p3 & <r1>~p5 & [r1]((p3 | <r1>~... (written begin "
             "~(((((([r1] p1) | ([r1] p2)) | ([r1] p3)) | ([r1] p...) at 1:1 is unknown: none of "
             "its 29 conjuncts is false, 1 is unknown\n"
             "c   w_0: [r1]((p3 | <r1>~p3) & ((p1 | <r1>~p3) & ((p5 | <r1>~p3) &... at 2:106 is "
             "unknown: its operand is unknown at the successor below\n"
             "c     w_1 (edge w_0 -> w_1, answer line 6): ((p3 | <r1>~p3) & ((p1 | <r1>~p3) & ((p5 "
             "| <r1>~p3) & ([r... at 2:202 is unknown: none of its 35 conjuncts is false, 3 are "
             "unknown\n"
             "c       w_1: (p6 | <r1>~p2) (written ~((~p6) & ([r1] p2))) at 2:513 is unknown: none "
             "of its 2 disjuncts is true (1 false, 1 unknown)\n"
             "c         w_1: <r1>~p2 (written ~([r1] p2)) at 2:521 is unknown: none of its 1 "
             "successor makes the operand true\n"
             "c           w_2 (edge w_1 -> w_2, answer line 7): ~p2 at 2:527 is false: the "
             "valuation of w_2 (answer line 5) has p2\n"
             "c         w_1: p6 at 2:513 is false: the valuation of w_1 (answer line 4) has ~p6\n"
             "c       w_1: (p6 | <r1>~p4) (written ~((~p6) & ([r1] p4))) at 2:707 is unknown: none "
             "of its 2 disjuncts is true (1 false, 1 unknown)\n"
             "c         w_1: <r1>~p4 (written ~([r1] p4)) at 2:715 is unknown: none of its 1 "
             "successor makes the operand true\n"
             "c           w_2 (edge w_1 -> w_2, answer line 7): ~p4 at 2:721 is false: the "
             "valuation of w_2 (answer line 5) has p4\n"
             "c         w_1: p6 at 2:707 is false: the valuation of w_1 (answer line 4) has ~p6\n"
             "c       w_1: (p6 | <r1>~p6) (written ~((~p6) & ([r1] p6))) at 2:939 is unknown: none "
             "of its 2 disjuncts is true (1 false, 1 unknown)\n"
             "c         w_1: <r1>~p6 (written ~([r1] p6)) at 2:947 is unknown: none of its 1 "
             "successor makes the operand true\n"
             "c           w_2 (edge w_1 -> w_2, answer line 7): ~p6 at 2:953 is false: the "
             "valuation of w_2 (answer line 5) has p6\n"
             "c         w_1: p6 at 2:939 is false: the valuation of w_1 (answer line 4) has ~p6\n"},
        {"k_ph_n.0002", 3, "v -101 102 -201 202 301 -302 0", "v -101 -102 -201 202 301 -302 0",
         "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n" + witnessHeading +
             "c w_0: (<r1>((p101 | [r1]p102) & (p201 | p202) & (p301 | p302)) ... (written begin "
             "~(((<r1> (((p101 | ([r1] p102)) & (p201 | p202)) & ...) at 1:1 is unknown: none of "
             "its 2 conjuncts is false, 1 is unknown\n"
             "c   w_0: <r1>((p101 | [r1]p102) & (p201 | p202) & (p301 | p302)) (written (<r1> "
             "(((p101 | ([r1] p102)) & (p201 | p202)) & (p301 | p...) at 2:4 is unknown: none of "
             "its 1 successor makes the operand true\n"
             "c     w_0 (edge w_0 -> w_0, answer line 4): ((p101 | [r1]p102) & (p201 | p202) & "
             "(p301 | p302)) at 2:11 is false: 1 of its 3 conjuncts is false\n"
             "c       w_0: (p101 | [r1]p102) at 2:12 is false: all its 2 disjuncts are false\n"
             "c         w_0: [r1]p102 at 2:20 is false: its operand is false at the successor "
             "below\n"
             "c           w_0 (edge w_0 -> w_0, answer line 4): p102 at 2:26 is false: the "
             "valuation of w_0 (answer line 3) has ~p102\n"
             "c         w_0: p101 at 2:13 is false: the valuation of w_0 (answer line 3) has "
             "~p101\n"},
    };
    for (const auto& row : rows) {
        std::string answer = readWholeFile(benchmarks + "/solutions/" + row.family + ".sol");
        std::size_t at = 0;
        for (int line = 1; line < row.valuationLine; ++line)
            at = answer.find('\n', at) + 1;
        // Stops before anything is replaced if the shipped answer no longer has this line, since
        // the expected witness would then belong to a different model.
        ASSERT_EQ(answer.compare(at, std::strlen(row.from), row.from), 0) << row.family;
        // The flipped line is one character longer, so the length removed has to be that of the
        // old text and not of the new one.
        answer.replace(at, std::strlen(row.from), row.to);
        RunResult result =
            runProgram({"--explain", benchmarks + "/formulas/" + row.family + ".intohylo"},
                       text(answer));
        expectOutcome(result, row.out, "", 0, row.family);
    }
}

// Every witness goes down to the literals, whatever the budget: with a budget of one line,
// the first failing item of each list is still followed, and a literal ends the witness.
TEST(Explain, TheBudgetCutsBreadthNotThePathDown) {
    // Three disjuncts that fail at different depths, so that cutting the list can be told apart
    // from cutting the path. Each "[r1] " takes 5 columns, which puts p1 at 3 * 5 + 1 = 16.
    TemporaryFile formula("[r1] [r1] [r1] p1 | [r1] [r1] p2 | <r1> p3", ".mod");
    // A chain of four worlds in which each disjunct meets its own false literal: p3 is false in w1
    // after one step, p2 in w2 after two and p1 in w3 after three.
    const Stdin answer = text("s SATISFIABLE\nv 3 4\nv 0\nv -3 0\nv -2 0\nv -1 0\n"
                              "v r w0 w1\nv r w1 w2\nv r w2 w3\n");
    RunResult cut = runProgram({"--explain=1", formula.path()}, answer);
    EXPECT_EQ(cut.status, 0);
    // The first disjunct is followed through all three boxes to p1, well past one line. The other
    // two are only counted, at the depth of the list they belong to.
    EXPECT_NE(cut.out.find("p1 at 1:16 is false: the valuation of w_3 (answer line 6) has ~p1\n"
                           "c   ... and 2 more disjuncts\n"),
              std::string::npos)
        << cut.out;
    // A budget of 0 means no limit: nothing is summed up as "more", and the literals of the second
    // and third disjunct appear as well.
    RunResult whole = runProgram({"--explain=0", formula.path()}, answer);
    EXPECT_EQ(whole.out.find("more"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("has ~p2"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("has ~p3"), std::string::npos) << whole.out;
    // A value that is not a number is refused as a wrong option value, before any verdict is
    // printed.
    const RunResult refused = runProgram({"--explain=x", formula.path()}, answer);
    EXPECT_EQ(refused.status, 64);
    EXPECT_EQ(refused.out, "");
}

// The whole output is compared, so even the heading of a witness would make this fail. With a
// verified formula, or an answer that is not checked, there is no failed part to follow.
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

// In an answer a 0 ends the list of literals, so no valuation can mention p0. The witness
// therefore says that p0 never has a value, instead of pointing to a line of the answer as it does
// for other atoms.
TEST(Explain, BenchmarkWithoutValuesForP0SaysSo) {
    const std::string benchmarks = sourcePath("tests/data/benchmarks");
    RunResult result = runProgram({"--explain", benchmarks + "/formulas/k_branch_n.0001.intohylo"},
                                  Stdin{Stdin::File, benchmarks + "/solutions/k_branch_n.0001.sol"});
    EXPECT_EQ(result.status, 0);
    // Only the start of the output and one line of the witness are fixed; the rest of this long
    // witness may change without breaking the test.
    EXPECT_EQ(result.out.rfind("UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n" +
                                   witnessHeading,
                               0),
              0u)
        << result.out;
    EXPECT_NE(result.out.find("c         w_0: ~p0 at 2:75 is unknown: p0 never has a value"),
              std::string::npos)
        << result.out;
}

TEST(Explain, ProblemFileErrorsAreLocated) {
    // 40 times the 5 characters of "p1 & " fill columns 1 to 200 of the second line, so the "&"
    // too many is at 2:201, far enough along for the excerpt to be cut.
    const std::string longLine = "begin\n" + repeat("p1 & ", 40) + "& p2\nend\n";
    TemporaryFile syntax(longLine, ".mod");
    TemporaryFile lexer("p1 & q\n", ".mod");
    TemporaryFile unfinished("(p1 &", ".mod");
    const struct {
        // A reference, so the rows don't copy the files; these have to be declared before the rows
        // and outlive them.
        const TemporaryFile& file;
        // The caret must stand under the token. In the first row ":2:201: " adds 8 characters to
        // the path and the excerpt shows 40 bytes before the token, hence 8 + 40 blanks. In the
        // other two ":1:6: " adds 6, and 5 characters come before column 6.
        std::string out;
        // A syntax error still ends in an UNKNOWN verdict with status 0, while an unrecognised
        // token ends the run with 255 and no verdict.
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

// A file refused for its atom letter or for the parser's limit is followed by the option that
// reads it; a refusal no option helps with has no such line, and neither has a run without
// --explain.
TEST(Explain, RefusedFilesNameTheOptionThatReadsThem) {
    TemporaryFile letterV("v1 & v2\n", ".mod");
    TemporaryFile letterP("p1 & p2\n", ".mod");
    // 10000 pending parentheses are just over the 9999 that the parser takes by default, so it
    // gives up at a "(" and not at p1.
    TemporaryFile deep(std::string(10000, '(') + "p1" + std::string(10000, ')'), ".mod");
    const std::string atomsV = "c the atoms of the file are written vN: --atom-letter=v reads them\n";
    const std::string limit = "c the formula holds more pending symbols than the parser takes by "
                              "default (9999): --no-parser-limit reads it\n";
    // One world with both atoms true, so the answer satisfies each of the files once it can be
    // read.
    const Stdin answer = text("s SATISFIABLE\nv 2 1\nv 1 2 0\n");
    // The token is in column 1, so the caret is set in by the path and the 6 characters of ":1:1:
    // " alone.
    expectOutcome(runProgram({"--explain", letterV.path()}, answer),
                  "LEXER: unrecognized token 'v'\nc " + letterV.path() + ":1:1: v1 & v2\nc " +
                      std::string(letterV.path().size() + 6, ' ') + "^\n" + atomsV,
                  "", 255);
    // The opposite case: with "v" chosen, a file written with "p" is refused, and the advice names
    // "p". It follows the letter found in the file, not a fixed one.
    const RunResult otherLetter = runProgram({"--explain", "--atom-letter=v", letterP.path()}, answer);
    EXPECT_NE(otherLetter.out.find(
                  "^\nc the atoms of the file are written pN: --atom-letter=p reads them\n"),
              std::string::npos)
        << otherLetter.out;
    const RunResult tooDeep = runProgram({"--explain", deep.path()}, answer);
    EXPECT_EQ(tooDeep.out.rfind("c PARSER: memory exhausted near token '('\nc\nc ", 0), 0u);
    // Fixes the place of the advice, after the caret and before the verdict, without spelling out
    // the long excerpt of parentheses.
    EXPECT_NE(tooDeep.out.find("^\n" + limit + "UNKNOWN: \n\n"), std::string::npos) << tooDeep.out;
    // Follows the advice just given and shows that the option named does read the file.
    EXPECT_EQ(runProgram({"--explain", "--no-parser-limit", deep.path()}, answer).out, "OK 1\n");
    for (const TemporaryFile* refused : {&letterV, &deep}) {
        const RunResult plain = runProgram({refused->path()}, answer);
        // "reads" occurs in both pieces of advice, so its absence rules out either one.
        EXPECT_EQ(plain.out.find("reads"), std::string::npos) << plain.out;
    }
}

// Uses the same faulty formula and the same unknown answer as tests above, but without --explain.
// Only the first line of the error and the bare verdict may remain.
TEST(Explain, WithoutTheOptionTheOutputIsUnchanged) {
    TemporaryFile lexer("p1 & q\n", ".mod");
    RunResult located = runProgram({lexer.path()}, text("s SATISFIABLE\nv 2 1\n"));
    expectOutcome(located, "LEXER: unrecognized token 'q'\n", "", 255);
    RunResult unknown = runProgram({problem}, answer("box-and-diamond-unknown.sol"));
    expectOutcome(unknown, "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n", "", 0);
}

// Asks the shell whether dot can be found. An empty result tells the graph tests to skip the
// rendering.
std::string dotProgram() {
    return std::system("command -v dot >/dev/null 2>&1") == 0 ? "dot" : "";
}

TEST(Dot, GraphvizAcceptsTheGraphWithTheWitnessInColour) {
    TemporaryFile graph("", ".dot");
    RunResult result =
        runProgram({"--dot=" + graph.path(), problem}, answer("box-and-diamond-unknown.sol"));
    expectOutcome(result, "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n", "", 0);
    // The text of the graph is compared in full before dot is looked for, so this part is checked
    // on machines without Graphviz too. The witness runs from w_0 to w_2, so those worlds and the
    // edge between them are red, while w_1 and its edge stay plain.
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
    if (dotProgram().empty())
        GTEST_SKIP() << "dot (Debian's graphviz) is not installed: the graph was not rendered";
    // A status of 0 alone would not show that a picture was made, so the output is also searched
    // for the opening of an SVG element.
    TemporaryFile svg("", ".svg");
    EXPECT_EQ(std::system(("dot -Tsvg " + graph.path() + " -o " + svg.path()).c_str()), 0);
    EXPECT_NE(readWholeFile(svg.path()).find("<svg"), std::string::npos);
}

// A large model is drawn around the witness, each world and a note with what is left out;
// --dot-whole draws it whole.
TEST(Dot, LargeModelsAreDrawnAroundTheWitness) {
    // All 1000 worlds have p1 and form a chain, with two more edges from w0 into its middle. Three
    // boxes lead from w0 to w3, where ~p1 is false.
    std::string solution = "s SATISFIABLE\nv 1 1000\n";
    for (int world = 0; world < 1000; ++world)
        solution += "v 1 0\n";
    for (int world = 0; world + 1 < 1000; ++world)
        solution += "v r w" + std::to_string(world) + " w" + std::to_string(world + 1) + "\n";
    solution += "v r w0 w500\nv r w0 w501\n";
    TemporaryFile formula("[r1] [r1] [r1] ~p1", ".mod");
    TemporaryFile graph("", ".dot");
    RunResult result = runProgram({"--dot=" + graph.path(), formula.path()}, text(solution));
    EXPECT_EQ(result.out, "ERROR: model is incorrect\n~p1is not in w_3but its negation is !\n\n");
    const std::string around = readWholeFile(graph.path());
    EXPECT_NE(around.find("  w3 [label=\"w_3\\np1\\nwitness: ~p1 false\", color=red, "
                          "fontcolor=red];\n"),
              std::string::npos)
        << around;
    // w_501 is drawn as a successor of w_0, but its own successor w_502 is not, hence the note of
    // one edge in its label.
    EXPECT_NE(around.find("  w501 [label=\"w_501\\np1\\n+1 edge not drawn\"];\n"),
              std::string::npos);
    EXPECT_NE(around.find("  w2 -> w3 [color=red, penwidth=2];\n  w3 -> w4;\n"),
              std::string::npos);
    // Seven worlds are drawn: w_0 to w_3 on the witness and their other successors w_4, w_500 and
    // w_501, which leaves 993. The 3 edges agree with the single edge that each of those last
    // three worlds has.
    EXPECT_NE(around.find("not drawn: 993 worlds of 1000, and 3 edges from the worlds drawn"),
              std::string::npos);
    // The blank and bracket belong to the search: "w5" alone would also be found in w500 and w501,
    // which are drawn.
    EXPECT_EQ(around.find("w5 ["), std::string::npos);
    // Writes over the same file, so the smaller graph had to be read before this run.
    const RunResult wholeRun =
        runProgram({"--dot-whole=" + graph.path(), formula.path()}, text(solution));
    // How much is drawn must not affect the verdict.
    EXPECT_EQ(wholeRun.out, result.out);
    const std::string whole = readWholeFile(graph.path());
    EXPECT_NE(whole.find("  w999 [label=\"w_999\\np1\"];\n"), std::string::npos);
    EXPECT_NE(whole.find("  w998 -> w999;\n"), std::string::npos);
    EXPECT_EQ(whole.find("not drawn"), std::string::npos);
    if (dotProgram().empty())
        GTEST_SKIP() << "dot (Debian's graphviz) is not installed: the graph was not rendered";
    EXPECT_EQ(std::system(("dot -Tsvg " + graph.path() + " -o /dev/null").c_str()), 0);
}

// The graph is beside the verdict: one that cannot be written is a warning, and the verdict
// keeps its class and status, in every output form.
TEST(Dot, AGraphThatCannotBeWrittenIsAWarningBesideTheVerdict) {
    // The directory does not exist, so the file can't be created even by a user with every
    // permission.
    const std::string warning = "modalcheck: warning: the graph could not be written to "
                                "/nonexistent/graph.dot: No such file or directory\n";
    const struct {
        const char* answer;
        std::string out;
        // The status under --status: 0 for a verified model and 10 for an incorrect one. Without
        // that option both end with 0, and the failed graph changes neither.
        int byClass;
    } rows[] = {
        {"box-and-diamond.sol", "OK 3\n", 0},
        {"box-and-diamond-wrong.sol",
         "ERROR: model is incorrect\np2is not in w_2but its negation is !\n\n", 10},
    };
    for (const auto& row : rows) {
        expectOutcome(runProgram({"--dot=/nonexistent/graph.dot", problem}, answer(row.answer)),
                      row.out, warning, 0, row.answer);
        expectOutcome(
            runProgram({"--status", "--dot=/nonexistent/graph.dot", problem}, answer(row.answer)),
            row.out, warning, row.byClass, row.answer);
        // In JSON the verdict is the same text as in the plain output, line breaks included. The
        // warning appears twice: in the object's "error" and still on standard error.
        const RunResult json =
            runProgram({"--format=json", "--dot=/nonexistent/graph.dot", problem}, answer(row.answer));
        EXPECT_EQ(json.status, 0);
        EXPECT_EQ(json.err, warning);
        // Throws if the output is not one complete JSON value, so a warning mixed into standard
        // output would fail the test here.
        const nlohmann::json object = nlohmann::json::parse(json.out);
        EXPECT_EQ(object["verdict"], row.out);
        EXPECT_EQ(object["class"], row.byClass == 0 ? "verified" : "incorrect");
        EXPECT_EQ(object["error"], warning);
    }
}

} // namespace
