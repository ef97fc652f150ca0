// --logic and --frame-closure through the program: the first violation of each frame condition
// with the answer lines it names, relations that meet them, worlds beyond the model, the closure
// and its limit, --status, JSON, --explain, --dot and --check-unsat in a logic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramCase.h"

using nlohmann::json;

namespace {

// One run and the whole of what it must print. The rows are aggregates, so their values follow the
// order of these fields; standard error has no field because PrintsExactlyWhatIsExpected demands
// that it be empty.
struct LogicCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    std::string name;
    std::vector<std::string> options;
    std::string problem;
    std::string answer; // after the status line "s SATISFIABLE"
    std::string out;
    // A frame violation leaves the status at 0 unless --status is among the options, in which case
    // it is 12.
    int status = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing row instead
// of its raw bytes.
void PrintTo(const LogicCase& row, std::ostream* os) {
    *os << row.name;
}

// Three worlds, each making p1 true; the relations differ in their edge lines (line 6 on).
const std::string threeWorlds = "v 1 3\nv 1 0\nv 1 0\nv 1 0\n";

std::string violation(const std::string& logic, const std::string& description,
                      const std::string& lines) {
    // S4 and S5 are spoken with a vowel first and take "an"; the names that start with K take "a".
    const char* article = logic[0] == 'S' ? "an " : "a ";
    return std::string("ERROR: the model is not ") + article + logic + " model: it is not " + description +
           "\nthe answer gives " + lines + "\n";
}

const LogicCase cases[] = {
    // the first violation of each condition, and the lines it names
    {"Serial", {"--logic=KD"}, "[r1] p1", threeWorlds + "v r w0 w1\nv r w1 w2\n",
     violation("KD", "serial, w2 has no successor", "w2 its valuation on line 5"), 0},
    {"Reflexive", {"--logic=KT"}, "[r1] p1", threeWorlds + "v r w0 w0\nv r w1 w2\nv r w2 w2\n",
     violation("KT", "reflexive, w1 has no edge to itself", "w1 its valuation on line 4"), 0},
    {"Symmetric", {"--logic=KB"}, "[r1] p1", threeWorlds + "v r w0 w1\nv r w1 w0\nv r w1 w2\n",
     violation("KB", "symmetric, w1 -> w2 but no edge w2 -> w1", "w1 -> w2 on line 8"), 0},
    {"Transitive", {"--logic=K4"}, "[r1] p1",
     threeWorlds + "v r w0 w1\nc a comment counts as a line\nv r w1 w2\n",
     violation("K4", "transitive, w0 -> w1 -> w2 but no edge w0 -> w2",
               "w0 -> w1 on line 6 and w1 -> w2 on line 8"),
     0},
    {"Euclidean", {"--logic=K5"}, "[r1] p1", threeWorlds + "v r w0 w1\nv r w0 w2\nv r w1 w1\n",
     violation("K5", "Euclidean, w0 -> w1 and w0 -> w2 but no edge w1 -> w2",
               "w0 -> w1 on line 6 and w0 -> w2 on line 7"),
     0},
    {"EuclideanLoop", {"--logic=K5"}, "[r1] p1", threeWorlds + "v r w2 w1\n",
     violation("K5", "Euclidean, w2 -> w1 but no edge w1 -> w1", "w2 -> w1 on line 6"), 0},
    // the conditions in their order, whatever the order of the logic's name
    {"SerialBeforeTransitive", {"--logic=KD45"}, "[r1] p1",
     threeWorlds + "v r w0 w1\nv r w1 w2\n",
     violation("KD45", "serial, w2 has no successor", "w2 its valuation on line 5"), 0},
    {"ReflexiveBeforeSymmetric", {"--logic=S5"}, "[r1] p1",
     threeWorlds + "v r w0 w0\nv r w0 w1\nv r w1 w1\n",
     violation("S5", "reflexive, w2 has no edge to itself", "w2 its valuation on line 5"), 0},
    {"SymmetricBeforeTransitive", {"--logic=S5"}, "[r1] p1",
     threeWorlds + "v r w0 w0\nv r w1 w1\nv r w2 w2\nv r w0 w1\nv r w1 w2\nv r w2 w1\n",
     violation("S5", "symmetric, w0 -> w1 but no edge w1 -> w0", "w0 -> w1 on line 9"), 0},
    {"TransitiveInS4", {"--logic=S4"}, "[r1] p1",
     threeWorlds + "v r w0 w0\nv r w1 w1\nv r w2 w2\nv r w0 w1\nv r w1 w2\n",
     violation("S4", "transitive, w0 -> w1 -> w2 but no edge w0 -> w2",
               "w0 -> w1 on line 9 and w1 -> w2 on line 10"),
     0},
    // relations that meet the conditions: the evaluation's verdict, as without the option
    {"EquivalenceIsAnS5Model", {"--logic=S5"}, "[r1] p1",
     threeWorlds + "v r w0 w0\nv r w0 w1\nv r w1 w0\nv r w1 w1\nv r w2 w2\n", "OK 3\n", 0},
    {"S5ModelOfAFalseFormula", {"--logic=S5"}, "<r1> ~ p1", "v 1 1\nv 1 0\nv r w0 w0\n",
     "UNKNOWN: No World accessible by w_0 contains what we want...\n\n", 0},
    {"KD45WithoutReflexiveLoops", {"--logic=KD45"}, "[r1] p1",
     threeWorlds + "v r w0 w1\nv r w0 w2\nv r w1 w1\nv r w1 w2\nv r w2 w1\nv r w2 w2\n",
     "OK 3\n", 0},
    {"RepeatedEdgesMeetTheConditions", {"--logic=KB"}, "[r1] p1",
     threeWorlds + "v r w0 w1\nv r w0 w1\nv r w1 w0\n", "OK 3\n", 0},
    {"LogicKChecksNothing", {"--logic=K"}, "[r1] p1", threeWorlds + "v r w0 w1\n", "OK 3\n", 0},
    {"StatusTwelve", {"--logic=KT", "--status"}, "[r1] p1", threeWorlds,
     violation("KT", "reflexive, w0 has no edge to itself", "w0 its valuation on line 3"), 12},
    {"ParserMessageMakesTheProblemDefective", {"--logic=KT", "--status"}, "p1 p1", threeWorlds,
     "c PARSER: syntax error near token 'p1'\nc\n" +
         violation("KT", "reflexive, w0 has no edge to itself", "w0 its valuation on line 3"),
     40},
    {"RejectedAnswerIsNotChecked", {"--logic=KT", "--status"}, "p1", "v 0 0\n",
     "UNKNOWN: No model was provided.\n\n", 30},
    // worlds without valuation lines, and worlds beyond the model
    {"WorldWithoutAValuationLine", {"--logic=KT"}, "p1", "v 1 2\n",
     violation("KT", "reflexive, w0 has no edge to itself", "w0 no valuation line"), 0},
    {"ReflexiveBeyondTheModel", {"--logic=KT"}, "p1", "v 1 1\nv 1 0\nv r w0 w0\nv r w0 w5\n",
     "ERROR: the model is not a KT model: it is not reflexive, w5 has no edge to itself\n"
     "w5 is beyond the answer's header on line 2, which declares 1 world\n",
     0},
    {"SymmetricToTheLastWorldNumber", {"--logic=KB"}, "p1", "v 1 1\nv 1 0\nv r w0 w-1\n",
     violation("KB", "symmetric, w0 -> w4294967295 but no edge w4294967295 -> w0",
               "w0 -> w4294967295 on line 4"),
     0},
    {"TransitiveToAFarWorld", {"--logic=K4"}, "p1",
     "v 1 2\nv 1 0\nv 1 0\nv r w0 w1\nv r w1 w2000000000\n",
     violation("K4", "transitive, w0 -> w1 -> w2000000000 but no edge w0 -> w2000000000",
               "w0 -> w1 on line 5 and w1 -> w2000000000 on line 6"),
     0},
    {"FarWorldReachedFromEveryWorldBefore", {"--logic=K4"}, "[r1] p1",
     "v 1 2\nv 1 0\nv 1 0\nv r w0 w1\nv r w1 w2000000000\nv r w0 w2000000000\n",
     "UNKNOWN: w_2000000000 is not a world of the model...\n\n", 0},
    // a header that declares worlds for nothing: an answer with edges has a valuation line for
    // each, and one without has an empty relation
    {"ManyDeclaredWorldsNoEdge", {"--logic=KT"}, "p1", "v 1 2147483647\nv 1 0\n",
     violation("KT", "reflexive, w0 has no edge to itself", "w0 its valuation on line 3"), 0},
    {"ManyDeclaredWorldsEmptyRelation", {"--logic=K5"}, "p1", "v 1 2147483647\nv 1 0\nv 1 0\n",
     "OK 2147483647\n", 0},
    // the closure
    {"ClosureMakesAGeneratingRelationAModel", {"--logic=S4", "--frame-closure"}, "[r1] p1 & <r1> p2",
     "v 2 3\nv 1 -2 0\nv 1 -2 0\nv 1 2 0\nv r w0 w1\nv r w1 w2\n", "OK 3\n", 0},
    {"ClosureChangesTheVerdict", {"--logic=KT", "--frame-closure"}, "[r1] p1",
     "v 1 2\nv -1 0\nv 1 0\nv r w0 w1\n",
     "ERROR: model is incorrect\np1is not in w_0but its negation is !\n\n", 0},
    {"ClosureOfASerialRelation", {"--logic=KD", "--frame-closure"}, "[r1] <r1> p1",
     "v 1 2\nv 1 0\nv 1 0\nv r w0 w1\n", "OK 2\n", 0},
    {"ClosureReachesTheLargestWorld", {"--logic=KT", "--frame-closure"}, "p1",
     "v 1 1\nv 1 0\nv r w0 w16383\n", "OK 1\n", 0},
    {"ClosureTooLargeByAnEdge", {"--logic=KT", "--frame-closure", "--status"}, "p1",
     "v 1 1\nv 1 0\nv r w0 w16384\n",
     "UNKNOWN: --frame-closure closes relations of at most 16384 worlds, and this one reaches "
     "w16384\n",
     20},
    {"ClosureOfWorldsNoEdgeReaches", {"--logic=S5", "--frame-closure"}, "[r1] p1",
     "v 1 2000000000\nv 1 0\n", "OK 2000000000\n", 0},
    {"ClosureInKIsNothing", {"--frame-closure"}, "[r1] p1", "v 1 2\nv -1 0\nv 1 0\nv r w0 w1\n",
     "OK 2\n", 0},
    // deciding in a logic
    {"UnsatisfiableInKT", {"--logic=KT", "--check-unsat", "--status"}, "[r1] p1 & ~ p1", "",
     "OK UNSATISFIABLE\n", 1},
    {"RefutedInKTByAReflexiveModel", {"--logic=KT", "--check-unsat"}, "<r1> p1 & [r1] p2", "",
     "ERROR: UNSATISFIABLE claim refuted by a model of 2 worlds\nc s SATISFIABLE\nc v 2 2\n"
     "c v 2 0\nc v 1 2 0\nc v r w0 w0\nc v r w0 w1\nc v r w1 w1\n",
     0},
    {"UnsatisfiableInS5", {"--logic=S5", "--check-unsat"}, "p1 & ~ [r1] <r1> p1", "",
     "OK UNSATISFIABLE\n", 0},
    {"TheSameRefutedInK4", {"--logic=K4", "--check-unsat"}, "p1 & ~ [r1] <r1> p1", "",
     "ERROR: UNSATISFIABLE claim refuted by a model of 2 worlds\nc s SATISFIABLE\nc v 1 2\n"
     "c v 1 0\nc v 0\nc v r w0 w1\n",
     0},
};

// The fixture holds no state; each row of the table is a separate test, so one failing row does
// not hide the others.
class LogicTest : public testing::TestWithParam<LogicCase> {};

// An empty answer of a case with --check-unsat stands for a claim of unsatisfiability.
Stdin answerOf(const LogicCase& row) {
    // The sum binds tighter than the conditional, so the status line is put only before an answer
    // that is not empty. An answer must therefore not bring its own status line.
    return text(row.answer.empty() ? "s UNSATISFIABLE\n" : "s SATISFIABLE\n" + row.answer);
}

TEST_P(LogicTest, PrintsExactlyWhatIsExpected) {
    const LogicCase& row = GetParam();
    // The file is removed with this object, so it has to outlive the run below.
    TemporaryFile problem(row.problem, ".mod");
    // Copied because the row is const; the path of the problem is added after the options.
    std::vector<std::string> arguments = row.options;
    arguments.push_back(problem.path());
    expectOutcome(runProgram(arguments, answerOf(row)), row.out, "", row.status);
}

// The lambda names the tests after their rows, as in
// Logic/LogicTest.PrintsExactlyWhatIsExpected/Serial, so a single row can be chosen with a filter.
INSTANTIATE_TEST_SUITE_P(Logic, LogicTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<LogicCase>& info) {
                             return info.param.name;
                         });

// Without --logic, or with K, the run is the one it always was: the same relation that fails
// every other logic is verified.
TEST(LogicDefault, KAndNoOptionPrintTheSame) {
    TemporaryFile problem("[r1] p1", ".mod");
    // The relation w0 -> w1 -> w2 breaks all five conditions: w2 has no successor, no world has a
    // loop, w1 -> w0 is missing, so is w0 -> w2, and the Euclidean condition asks for w1 -> w1. A
    // check that ran by mistake could not pass unseen.
    const Stdin answer = text("s SATISFIABLE\n" + threeWorlds + "v r w0 w1\nv r w1 w2\n");
    const RunResult plain = runProgram({problem.path()}, answer);
    expectOutcome(plain, "OK 3\n", "", 0);
    for (const char* option : {"--logic=K", "--frame-closure", "--logic=S5"}) {
        const RunResult result = runProgram({"--format=json", option, problem.path()}, answer);
        const json object = json::parse(result.out);
        // The "frame" key exists only when a logic with conditions is named. With K, or with
        // --frame-closure alone, it is absent and not null, so readers of the object must test for
        // the key itself.
        EXPECT_EQ(object.contains("frame"), std::string(option) == "--logic=S5") << option;
    }
    // The two options together are compared with the plain run, output and status alike: K has no
    // condition, so there is nothing to close.
    expectOutcome(runProgram({"--logic=K", "--frame-closure", problem.path()}, answer),
                  plain.out, plain.err, plain.status);
}

// The refuted claim's model, read back in its logic, is a model of the logic and of the formula.
TEST(LogicDecision, TheModelOfARefutationMeetsTheLogic) {
    // The formula asks for one successor with p1 and another with ~p1, both with p2, so a single
    // world can never be enough. It is satisfiable in all eight logics below, so the claim has to
    // be refuted in each.
    TemporaryFile problem("<r1> p1 & <r1> ~ p1 & [r1] p2", ".mod");
    const std::string refutedBy = "ERROR: UNSATISFIABLE claim refuted by a model of ";
    for (const char* logic : {"KD", "KT", "KB", "K4", "K5", "KD45", "S4", "S5"}) {
        SCOPED_TRACE(logic);
        const std::string option = std::string("--logic=") + logic;
        const RunResult refuted =
            runProgram({option, "--check-unsat", problem.path()}, text("s UNSATISFIABLE\n"));
        // Fatal, because the substrings below are cut at the length of this prefix.
        ASSERT_EQ(refuted.out.rfind(refutedBy, 0), 0u) << refuted.out;
        // Takes what stands between the prefix and the next space: from "a model of 2 worlds" it
        // keeps "2", to be compared with the count in the second run's verdict.
        const std::string nbWorlds =
            refuted.out.substr(refutedBy.size(), refuted.out.find(' ', refutedBy.size()) -
                                                     refutedBy.size());
        // Each match starts at the newline before "c ". The text wanted starts 3 characters later
        // and runs through its own newline, which makes its length the position of that newline
        // minus at minus 2. For "\nc v 2 2\n" with at 0, the newline is at 8, and the 6 characters
        // from 3 on are "v 2 2\n". The search goes on from at + 1, so the newline that ends one
        // line can start the next match.
        std::string answer; // the comment lines without their "c "
        for (std::size_t at = refuted.out.find("\nc "); at != std::string::npos;
             at = refuted.out.find("\nc ", at + 1))
            answer += refuted.out.substr(at + 3, refuted.out.find('\n', at + 1) - at - 2);
        // The extracted text already begins with "s SATISFIABLE", so it is passed as it is. With
        // --status, a model outside the logic would give 12 and a violation text, so both the
        // frame conditions and the formula are checked here.
        expectOutcome(runProgram({option, "--status", problem.path()}, text(answer)),
                      "OK " + nbWorlds + "\n", "", 0);
    }
}

struct JsonCase {
    const char* name;
    std::string answer;
    const char* logic;
    json frame; // null when the model meets the conditions
};

TEST(LogicJson, TheFrameFieldCarriesTheViolation) {
    const JsonCase rows[] = {
        {"transitive", threeWorlds + "v r w0 w1\nv r w1 w2\n", "K4",
         json::parse(R"({"logic":"K4","condition":"transitive","worlds":[0,1,2],
                         "edges":[{"from":0,"to":1},{"from":1,"to":2}],
                         "missing":{"from":0,"to":2},"lines":[6,7]})")},
        {"serial", threeWorlds + "v r w0 w1\nv r w1 w1\n", "KD",
         json::parse(R"({"logic":"KD","condition":"serial","worlds":[2],"edges":[],
                         "missing":null,"lines":[5]})")},
        {"Euclidean", threeWorlds + "v r w2 w1\n", "K5",
         json::parse(R"({"logic":"K5","condition":"euclidean","worlds":[2,1,1],
                         "edges":[{"from":2,"to":1}],"missing":{"from":1,"to":1},
                         "lines":[6]})")},
        {"beyond", "v 1 1\nv 1 0\nv r w0 w0\nv r w0 w5\n", "S4",
         json::parse(R"({"logic":"S4","condition":"reflexive","worlds":[5],"edges":[],
                         "missing":{"from":5,"to":5},"lines":[2]})")},
        {"met", threeWorlds + "v r w0 w1\nv r w0 w2\n", "K4", json()},
    };
    TemporaryFile problem("[r1] p1", ".mod");
    for (const JsonCase& row : rows) {
        SCOPED_TRACE(row.name);
        const RunResult result =
            runProgram({"--format=json", "--status", std::string("--logic=") + row.logic,
                        problem.path()},
                       text("s SATISFIABLE\n" + row.answer));
        const json object = json::parse(result.out);
        // at() throws when the key is absent, so the row that meets its conditions also checks
        // that "frame" is there and null.
        EXPECT_EQ(object.at("frame"), row.frame);
        // "failure" is about the evaluation of the formula. A frame violation does not fill it, so
        // the two kinds of error can be told apart.
        EXPECT_TRUE(object.at("failure").is_null());
        EXPECT_EQ(object.at("class"), row.frame.is_null() ? "verified" : "frame-violation");
        EXPECT_EQ(result.status, row.frame.is_null() ? 0 : 12);
    }
}

TEST(LogicExplain, AViolationIsShownInsteadOfAWitness) {
    TemporaryFile problem("[r1] p1", ".mod");
    const std::string answer =
        "s SATISFIABLE\nv 1 4\nv 1 0\nv 1 0\nv 0\nv 1 0\nv r w0 w1\nv r w1 w3\nv r w1 w2\n";
    // The violation expected is the one through w3, whose edge comes first in the answer, although
    // w2 has the smaller number.
    const std::string verdict = violation("K4", "transitive, w0 -> w1 -> w3 but no edge w0 -> w3",
                                          "w0 -> w1 on line 7 and w1 -> w3 on line 8");
    expectOutcome(runProgram({"--logic=K4", "--explain", problem.path()}, text(answer)),
                  verdict +
                      "c frame of K4: transitive; this model's relation is not transitive:\n"
                      "c   w0 -> w1: answer line 7\n"
                      "c   w1 -> w3: answer line 8\n"
                      "c   w0 -> w3: no such edge\n"
                      "c   w0: valuation on answer line 3, 1 successor\n"
                      "c   w1: valuation on answer line 4, 2 successors\n"
                      "c   w3: valuation on answer line 6, 0 successors\n"
                      "c with --frame-closure the formula is evaluated on the smallest relation "
                      "that holds the answer's edges and is transitive\n",
                  "", 0);
    // The same answer in KD45 stops at the serial condition, which comes before transitivity.
    // Neither w2 nor w3 has a successor, and the lower one is named. The last line also states how
    // the closure makes a relation serial.
    expectOutcome(
        runProgram({"--logic=KD45", "--explain", problem.path()}, text(answer)),
        violation("KD45", "serial, w2 has no successor", "w2 its valuation on line 5") +
            "c frame of KD45: serial, transitive and Euclidean; this model's relation is not "
            "serial:\n"
            "c   w2 -> any world: no such edge\n"
            "c   w2: valuation on answer line 5, 0 successors\n"
            "c with --frame-closure the formula is evaluated on the smallest relation that "
            "holds the answer's edges and is serial, transitive and Euclidean (a loop added at "
            "each world without successors)\n",
        "", 0);
    // on the closure an added edge names no answer line
    const RunResult closed =
        runProgram({"--logic=KT", "--frame-closure", "--explain", problem.path()},
                   text("s SATISFIABLE\nv 1 2\nv -1 0\nv 1 0\nv r w0 w1\n"));
    // The colon right after the edge is the point: no answer line is given between them. The
    // valuation that makes p1 false still has its line, checked next.
    EXPECT_NE(closed.out.find("\nc   w_0 (edge w_0 -> w_0): p1 "), std::string::npos)
        << closed.out;
    EXPECT_NE(closed.out.find(" is false: the valuation of w_0 (answer line 3) has ~p1\n"),
              std::string::npos)
        << closed.out;
}

TEST(LogicExplain, TheGraphDrawsTheViolationAndTheEdgeMissing) {
    TemporaryFile problem("[r1] p1", ".mod");
    // Created empty to have a path that the program can write to; its content is read back after
    // the run.
    TemporaryFile graph("", ".dot");
    const RunResult result =
        runProgram({"--logic=KB", "--dot=" + graph.path(), problem.path()},
                   text("s SATISFIABLE\nv 1 3\nv 1 0\nv 1 0\nv -1 0\nv r w0 w2\nv r w0 w1\n"
                        "v r w1 w0\n"));
    expectOutcome(result, violation("KB", "symmetric, w0 -> w2 but no edge w2 -> w0",
                                    "w0 -> w2 on line 6"),
                  "", 0);
    // The file is compared whole, so order counts. The worlds come as the edge lines first name
    // them, w0, w2, w1, and the edges as in the answer. The missing edge, dashed, closes the list.
    // Only w0 and w2, the ends of the edge at fault, are red. The doubled backslashes stand for a
    // single one in the file, where \n inside a label is Graphviz's own line break.
    EXPECT_EQ(readWholeFile(graph.path()),
              "digraph model {\n"
              "  node [shape=box, fontname=\"monospace\"];\n"
              "  w0 [label=\"w_0\\np1\", peripheries=2, color=red, fontcolor=red];\n"
              "  w2 [label=\"w_2\\n~p1\", color=red, fontcolor=red];\n"
              "  w1 [label=\"w_1\\np1\"];\n"
              "  w0 -> w2 [color=red, penwidth=2];\n"
              "  w0 -> w1;\n"
              "  w1 -> w0;\n"
              "  w2 -> w0 [color=red, style=dashed, label=\"missing\"];\n"
              "}\n");
}

} // namespace
