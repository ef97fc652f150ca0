// Every real benchmark formula and every real solver answer, through the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "ProgramCase.h"

namespace {

namespace fs = std::filesystem;

// Defined before everything that uses it, since the file's globals are initialised from top to
// bottom.
const std::string benchmarks = sourcePath("tests/data/benchmarks");

// What the program prints when the parser gives up for lack of memory: the parser's comment lines,
// then an unknown verdict with no reason after the colon.
std::string exhausted(const std::string& token) {
    return "c PARSER: memory exhausted near token '" + token + "'\nc\nUNKNOWN: \n\n";
}
// The scanner ends the run at this letter, so no verdict follows the message.
const std::string stoppedAtAtom = "LEXER: unrecognized token 'v'\n";

// A one-world model that gives no variable a value: every formula read into a tree is a
// conjunction at its top and so comes out unknown at world 0.
const std::string valuelessModel = "s SATISFIABLE\nv 1 1\nv 0\n";
// The verdict of a formula that was read in full, when checked against valuelessModel.
const std::string readIntoTree = "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n";

// The exact standard output and the exit status a run must give.
struct Outcome {
    std::string out;
    int status;
};

// Keyed by the path below the formulas directory, so a file in a subdirectory keeps its prefix, as
// in "kn/k_poly_p.0002.intohylo". A parser failure still ends with an unknown verdict and status
// 0, while a scanner rejection ends the run with status 255.
const std::map<std::string, Outcome> notReadIntoTree = {
    {"k_t4p_n.1000.intohylo", {exhausted("p1"), 0}},
    {"QS51_8_6.cnf_1.0_1_1.intohylo", {exhausted("p778"), 0}},
    {"QS55_8_1.cnf_0.01_1_2.intohylo", {exhausted("p478"), 0}},
    {"p-qbf-cnf-K4-C10-V04-D4.2.intohylo", {stoppedAtAtom, 255}},
    {"p-qbf-cnf-K4-C30-V16-D4.1.intohylo", {stoppedAtAtom, 255}},
    {"p-qbf-cnfLadn-K4-C10-V4-D4.2.intohylo", {stoppedAtAtom, 255}},
    {"p-qbf-cnfLadn-K4-C50-V16-D6.5.intohylo", {stoppedAtAtom, 255}},
    {"kn/k_poly_p.0002.intohylo", {"c PARSER: syntax error near token '<->'\nc\nUNKNOWN: \n\n", 0}},
};

// Lists the formula files of all subdirectories by their path relative to the root, the form used
// as key in the tables here. Sorting makes the order of the tests independent of the order in
// which the file system returns the entries.
std::vector<std::string> formulaFiles() {
    std::vector<std::string> names;
    fs::path root = fs::path(benchmarks) / "formulas";
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A test name from a file name: letters and digits kept, anything else an underscore.
std::string testNameOf(const std::string& file) {
    // "k_d4_n.0004.intohylo" becomes "k_d4_n_0004_intohylo". Two files whose names differ in
    // punctuation alone would get the same test name, which GoogleTest does not accept. The cast
    // is needed because isalnum is undefined for negative char values.
    std::string name;
    for (char c : file)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Reads in binary mode, so the bytes reach the caller unchanged. A file that cannot be opened
// gives an empty string rather than an error.
std::string contentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// One world that sees itself, every variable of the formula with the same value: every literal
// but p0 is decided and every diamond has a successor to look at.
std::string selfLoopModel(const std::string& formula, bool value) {
    // Starts at 1 so that the header declares at least one variable, even for a formula that uses
    // p0 alone.
    unsigned largest = 1;
    // Each 'p' is followed by a number read with strtoul, which gives 0 where no digits follow and
    // so never raises the maximum. For "p1 & ~p12" the result is 12.
    for (std::size_t at = formula.find('p'); at != std::string::npos;
         at = formula.find('p', at + 1))
        largest = std::max(largest, unsigned(std::strtoul(formula.c_str() + at + 1, nullptr, 10)));
    // With 2 as the largest variable and the value false, the line becomes "v -1 -2 0", and the
    // whole model is a header "v 2 1", that valuation and the edge from w0 to itself.
    std::string valuation = "v";
    for (unsigned variable = 1; variable <= largest; ++variable)
        valuation += (value ? " " : " -") + std::to_string(variable);
    return "s SATISFIABLE\nv " + std::to_string(largest) + " 1\n" + valuation + " 0\nv r w0 w0\n";
}

// The explanation is compared character by character, so the entries below spell it as the program
// prints it, including the places where words run together.
std::string falseAt(const std::string& explanation) {
    return "ERROR: model is incorrect\n" + explanation + "\n\n";
}

// Which value to give all variables for one formula, and the output that the run must then print.
struct Decided {
    bool value; // of every variable in the self-loop model
    std::string out;
};

// Where a value of all variables makes the formula false, that value; otherwise false, and
// the formula comes out unknown, a diamond finding no witness.
const std::map<std::string, Decided> onSelfLoop = {
    {"QS52_5_1.cnf_0.01_1_1.intohylo", {false, falseAt("p1is not in w_0but its negation is !")}},
    {"QS54_4_1.cnf_0.0_0_1.intohylo", {false, falseAt("p1is not in w_0but its negation is !")}},
    {"k_branch_n.0001.intohylo", {false, falseAt("p100is not in w_0but its negation is !")}},
    {"k_branch_n.0004.intohylo", {false, falseAt("p100is not in w_0but its negation is !")}},
    {"k_branch_n.0012.intohylo", {false, falseAt("p100is not in w_0but its negation is !")}},
    {"k_branch_p.0001.intohylo", {false, falseAt("p100is not in w_0but its negation is !")}},
    {"k_branch_p.0004.intohylo", {false, falseAt("p100is not in w_0but its negation is !")}},
    {"k_d4_n.0004.intohylo", {false, readIntoTree}},
    {"k_d4_n.0020.intohylo", {false, readIntoTree}},
    {"k_d4_n.0240.intohylo", {false, readIntoTree}},
    {"k_d4_p.0004.intohylo", {false, readIntoTree}},
    {"k_dum_n.0008.intohylo", {false, readIntoTree}},
    {"k_dum_n.0480.intohylo", {false, readIntoTree}},
    {"k_dum_p.0008.intohylo", {false, readIntoTree}},
    {"k_grz_n.0010.intohylo", {true, falseAt("~p1is not in w_0but its negation is !")}},
    {"k_grz_n.0400.intohylo", {true, falseAt("~p1is not in w_0but its negation is !")}},
    {"k_grz_p.0010.intohylo", {false, readIntoTree}},
    {"k_lin_n.0010.intohylo", {false, readIntoTree}},
    {"k_lin_n.0100.intohylo", {false, readIntoTree}},
    {"k_lin_p.0010.intohylo", {false, readIntoTree}},
    {"k_lin_p.1000.intohylo", {false, readIntoTree}},
    {"k_path_n.0002.intohylo", {false, falseAt("p2is not in w_0but its negation is !")}},
    {"k_path_n.0100.intohylo", {false, falseAt("p2is not in w_0but its negation is !")}},
    {"k_path_p.0002.intohylo", {false, falseAt("p2is not in w_0but its negation is !")}},
    {"k_ph_n.0002.intohylo", {true, falseAt("~p201is not in w_0but its negation is !")}},
    {"k_ph_n.0020.intohylo", {true, falseAt("~p201is not in w_0but its negation is !")}},
    {"k_ph_p.0001.intohylo", {true, falseAt("~p201is not in w_0but its negation is !")}},
    {"k_ph_p.0004.intohylo", {true, falseAt("~p201is not in w_0but its negation is !")}},
    {"k_poly_n.0002.intohylo", {false, falseAt("p2is not in w_0but its negation is !")}},
    {"k_poly_n.0200.intohylo", {false, falseAt("p2is not in w_0but its negation is !")}},
    {"k_poly_p.0002.intohylo", {false, falseAt("p2is not in w_0but its negation is !")}},
    {"k_t4p_n.0010.intohylo", {true, falseAt("~p4is not in w_0but its negation is !")}},
    {"k_t4p_p.0010.intohylo", {true, falseAt("~p4is not in w_0but its negation is !")}},
    {"kn/k_branch_n.0002.intohylo", {false, falseAt("p100is not in w_0but its negation is !")}},
    {"p-qbf-cnfSSS-K4-C10-V4-D4.5.dfg.asc.intohylo",
     {true, falseAt("~p4is not in w_0but its negation is !")}},
    {"p-qbf-cnfSSS-K4-C50-V16-D6.1.dfg.asc.intohylo",
     {false, falseAt("p7is not in w_0but its negation is !")}},
    {"p-qbf-modKLadn-K4-C10-V4-D4.2.intohylo", {false, readIntoTree}},
    {"p-qbf-modKLadn-K4-C50-V16-D6.4.intohylo", {false, readIntoTree}},
    {"p-qbf-modKSSS-K4-C10-V4-D4.5.intohylo", {false, readIntoTree}},
    {"p-qbf-modKSSS-K4-C50-V16-D6.5.intohylo", {false, readIntoTree}},
    {"s4_branch_n.0032.intohylo", {false, falseAt("p100is not in w_0but its negation is !")}},
    {"s4_branch_n.0078.intohylo", {false, falseAt("p100is not in w_0but its negation is !")}},
    {"v03m1d2C[[0,0,1]]p[[[],[],[1,0,0,0]]]nm0.5np0.5c135s4.intohylo", {false, readIntoTree}},
    {"v04m1d2C[[0,4,1]]p[[[],[0,3,0],[0,3,3,0]]]nm0.5np0.5c060s0.intohylo",
     {true, falseAt("~p1is not in w_0but its negation is !")}},
    {"v05m1d2C[[0,0,1]]p[[[],[],[0,3,3,0]]]nm0.5np0.5c620s0.intohylo", {false, readIntoTree}},
    {"v06m1d1C[[0,0,1]]p[[[],[],[1,0,0,0]]]nm0.5np0.5c120s4.intohylo", {false, readIntoTree}},
    {"v06m1d2C[[0,1,1]]p[[[],[0,3,0],[0,3,3,0]]]nm0.5np0.5c228s2.intohylo", {false, readIntoTree}},
    {"v07m1d2C[[0,2,1]]p[[[],[0,3,0],[0,3,3,0]]]nm0.5np0.5c196s5.intohylo",
     {false, falseAt("p3is not in w_0but its negation is !")}},
    {"v10m1d1C[[0,0,1]]p[[[],[],[1,3,3,1]]]nm0.5np0.5c240s7.intohylo",
     {false, falseAt("p1is not in w_0but its negation is !")}},
    {"v10m1d2C[[0,0,1]]p[[[],[],[8,36,54,27]]]nm0.5np0.5c160s8.intohylo",
     {false, falseAt("p4is not in w_0but its negation is !")}},
};

// The parameter is a file's path relative to the formulas directory, as formulaFiles returns it.
class BenchmarkFormula : public testing::TestWithParam<std::string> {};

// Checks a formula twice. The model without values shows whether the file was read into a tree;
// the self-loop model then makes the evaluation look at literals and through modal operators.
TEST_P(BenchmarkFormula, GivesItsOutcome) {
    const std::string& name = GetParam();
    const std::string path = benchmarks + "/formulas/" + name;
    auto known = notReadIntoTree.find(name);
    // A file not listed as unreadable must be read into a tree, so that is the default
    // expectation.
    Outcome expected = known != notReadIntoTree.end() ? known->second : Outcome{readIntoTree, 0};
    RunResult result = runProgram({path}, Stdin{Stdin::Text, valuelessModel});
    expectOutcome(result, expected.out, "", expected.status, name);
    // A formula that never became a tree has no evaluation to test, and so no entry in onSelfLoop.
    if (known != notReadIntoTree.end())
        return;
    auto decided = onSelfLoop.find(name);
    // An assertion rather than an expectation: it leaves the test before the end iterator is
    // dereferenced below. A new formula file without an entry in either table fails here at the
    // latest.
    ASSERT_NE(decided, onSelfLoop.end()) << name;
    // The formula's text is needed to know how many variables the model must give a value.
    const std::string model = selfLoopModel(contentOf(path), decided->second.value);
    expectOutcome(runProgram({path}, Stdin{Stdin::Text, model}), decided->second.out, "", 0,
                  name + " on one world that sees itself");
}

// The directory is listed when the tests are registered, so each file becomes a test of its own,
// and a file added later is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Benchmarks, BenchmarkFormula, testing::ValuesIn(formulaFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return testNameOf(info.param);
                         });

// Keeps the tables and the directory in step: every entry must name an existing file, and the two
// sizes must add up to the number of files.
TEST(Benchmarks, EveryFileIsCovered) {
    std::vector<std::string> names = formulaFiles();
    // Guards against a directory that is empty or only partly there, for which the tests made from
    // its files would shrink without a failure.
    EXPECT_GE(names.size(), 57u);
    for (const auto& [name, outcome] : notReadIntoTree)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const auto& [name, decided] : onSelfLoop)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // Since both tables were just shown to name existing files, a surplus on the right means a
    // file without an entry. This relies on no file standing in both tables.
    EXPECT_EQ(onSelfLoop.size() + notReadIntoTree.size(), names.size());
}

// The verdict on an answer that claims unsatisfiability when --check-unsat is not given.
const std::string unsatisfiable = "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n";
const std::string noModel = "UNKNOWN: No model was provided.\n\n";

// Runs each recorded answer against the formula of the same base name. The number after OK is the
// number of worlds of the verified model.
TEST(Benchmarks, EverySolverAnswerGivesItsVerdict) {
    const std::map<std::string, Outcome> verdicts = {
        {"QS52_5_1.cnf_0.01_1_1", {"OK 1\n", 0}},
        {"QS54_4_1.cnf_0.0_0_1", {"OK 1\n", 0}},
        {"k_branch_n.0001", {readIntoTree, 0}},
        {"k_branch_p.0001", {unsatisfiable, 0}},
        {"k_d4_n.0004", {noModel, 0}},
        {"k_dum_n.0008", {noModel, 0}},
        {"k_grz_n.0010", {"OK 4\n", 0}},
        {"k_lin_n.0010", {"OK 2\n", 0}},
        {"k_lin_p.0010", {unsatisfiable, 0}},
        {"k_path_n.0002", {"OK 3\n", 0}},
        {"k_path_p.0002", {unsatisfiable, 0}},
        {"k_ph_n.0002", {"OK 1\n", 0}},
        {"k_ph_p.0001", {unsatisfiable, 0}},
        {"k_poly_n.0002", {"OK 2\n", 0}},
        {"k_poly_p.0002", {unsatisfiable, 0}},
        {"p-qbf-cnf-K4-C10-V04-D4.2", {stoppedAtAtom, 255}},
        {"p-qbf-cnf-K4-C30-V16-D4.1", {stoppedAtAtom, 255}},
        {"s4_branch_n.0032", {"OK 1\n", 0}},
        {"s4_branch_n.0078", {"OK 1\n", 0}},
    };
    std::size_t answers = 0;
    // The comparison adds 1 for a .sol file and 0 for anything else. The count must match the
    // table, so an answer added without an expected verdict is noticed.
    for (const auto& entry : fs::directory_iterator(fs::path(benchmarks) / "solutions"))
        answers += entry.path().extension() == ".sol";
    EXPECT_EQ(answers, verdicts.size());
    // The same answer is given once as a file and once through a pipe. A pipe cannot be seeked and
    // does not tell its length beforehand, yet output and status must be the same.
    for (const auto& [name, expected] : verdicts) {
        const Stdin answer{Stdin::File, benchmarks + "/solutions/" + name + ".sol"};
        const std::vector<std::string> arguments{benchmarks + "/formulas/" + name + ".intohylo"};
        expectOutcome(runProgram(arguments, answer), expected.out, "", expected.status, name);
        expectOutcome(runProgram(arguments, throughPipe(answer)), expected.out, "",
                      expected.status, name + " through a pipe");
    }
}

// The answer with every value of world 0 turned to its opposite.
std::string withWorld0Negated(const std::string& answer) {
    std::istringstream lines(answer);
    std::string changed, line;
    // Counts the lines that start with 'v'. The first is the header with the numbers of variables
    // and worlds, the second is the valuation of world 0, and later ones pass through unchanged.
    int nbValueLines = 0;
    while (std::getline(lines, line)) {
        // The order of the tests matters: the counter moves only for a line that does start with
        // 'v', so the status line and comments do not shift it.
        if (!line.empty() && line[0] == 'v' && ++nbValueLines == 2) {
            std::istringstream tokens(line.substr(1));
            std::string token;
            line = "v";
            // The 0 that ends the valuation has no opposite and is kept. "v 1 -2 0" becomes "v -1
            // 2 0".
            while (tokens >> token)
                line += " " + (token == "0"      ? token
                               : token[0] == '-' ? token.substr(1)
                                                 : "-" + token);
        }
        // getline drops the line end, so it is put back; the last line gets one even if the file
        // had none.
        changed += line + "\n";
    }
    return changed;
}

// Each answer that makes its formula true makes it false or unknown once world 0 has the
// opposite values.
TEST(Benchmarks, EveryTrueAnswerFailsWithWorld0Negated) {
    // The names are those with an OK verdict in the test above, so an answer that newly verifies
    // there belongs here as well.
    const std::map<std::string, std::string> verdicts = {
        {"QS52_5_1.cnf_0.01_1_1", falseAt("p1is not in w_0but its negation is !")},
        {"QS54_4_1.cnf_0.0_0_1", falseAt("p1is not in w_0but its negation is !")},
        {"k_grz_n.0010", falseAt("~p1is not in w_0but its negation is !")},
        {"k_lin_n.0010", readIntoTree},
        {"k_path_n.0002", falseAt("p2is not in w_0but its negation is !")},
        {"k_ph_n.0002", falseAt("~p201is not in w_0but its negation is !")},
        {"k_poly_n.0002", readIntoTree},
        {"s4_branch_n.0032", falseAt("p100is not in w_0but its negation is !")},
        {"s4_branch_n.0078", falseAt("p100is not in w_0but its negation is !")},
    };
    for (const auto& [name, expected] : verdicts) {
        const std::string answer = contentOf(benchmarks + "/solutions/" + name + ".sol");
        RunResult result = runProgram({benchmarks + "/formulas/" + name + ".intohylo"},
                                      Stdin{Stdin::Text, withWorld0Negated(answer)});
        expectOutcome(result, expected, "", 0, name);
    }
}

// The families named after their status in K: "_p." unsatisfiable, "_n." satisfiable. The
// multimodal variants in kn/ are left out: read with one relation, a satisfiable one may lose
// its models.
std::vector<std::string> filesWithKnownStatus() {
    // Formulas that are not read into a tree are left out because nothing can be decided about
    // them. rfind with position 0 tests for a prefix, so "kn/" is excluded only at the start of
    // the path.
    std::vector<std::string> names;
    for (const std::string& name : formulaFiles())
        if (notReadIntoTree.count(name) == 0 && name.rfind("kn/", 0) != 0 &&
            (name.find("_p.") != std::string::npos || name.find("_n.") != std::string::npos))
            names.push_back(name);
    return names;
}

bool usesVariableZero(const std::string& path) {
    // Matches a p followed by zeros alone: "p0" and "p00" match, "p01" and "p10" do not. The
    // pattern is static, so it is compiled once for all tests.
    static const std::regex variableZero("p0+([^0-9]|$)");
    const std::string text = readWholeFile(path);
    return std::regex_search(text, variableZero);
}

// The parameter is a file name that contains "_p." or "_n.", which the test uses to tell the
// expected status.
class BenchmarkStatus : public testing::TestWithParam<std::string> {};

// The claim of unsatisfiability is confirmed or refuted as the name says, and a model found for
// a formula without p0, stripped of its comment marks, is an answer that verifies.
TEST_P(BenchmarkStatus, IsDecidedAndEveryModelVerifies) {
    const std::string path = benchmarks + "/formulas/" + GetParam();
    // The answer is a bare claim without a model, so the program has to decide the formula itself.
    RunResult result = runProgram({"--check-unsat", path}, text("s UNSATISFIABLE\n"));
    // The filter let through names with one of two marks, so whatever passes this branch carries
    // "_n." and must be refuted.
    if (GetParam().find("_p.") != std::string::npos) {
        expectOutcome(result, "OK UNSATISFIABLE\n", "", 0);
        return;
    }
    const std::string refuted = "ERROR: UNSATISFIABLE claim refuted by a model of ";
    // rfind with position 0 makes this a test for the beginning of the output. It must hold before
    // the text after the prefix is cut out below; the message shows 200 characters at most, as a
    // model can be long.
    ASSERT_EQ(result.out.rfind(refuted, 0), 0u) << result.out.substr(0, 200);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    const std::size_t firstEnd = result.out.find('\n');
    // The number of worlds stands between the prefix and the next blank. It is kept as text
    // because it is compared with the text after OK at the end.
    const std::string worlds = result.out.substr(refuted.size(),
                                                 result.out.find(' ', refuted.size()) -
                                                     refuted.size());
    std::string answer;
    std::size_t start = firstEnd + 1;
    // Goes through the lines after the first, each of which must carry the mark "c ". The end lies
    // just past the line break, so the copied part keeps it: "c v 1 0" adds the line "v 1 0" to
    // the answer.
    while (start < result.out.size()) {
        const std::size_t end = result.out.find('\n', start) + 1;
        ASSERT_EQ(result.out.compare(start, 2, "c "), 0) << result.out.substr(start, 80);
        answer += result.out.substr(start + 2, end - start - 2);
        start = end;
    }
    if (usesVariableZero(path))
        return; // an answer cannot give p0 the values the check used
    // A second, ordinary run reads the model back and must verify it with the same number of
    // worlds as the refutation announced.
    expectOutcome(runProgram({path}, text(answer)), "OK " + worlds + "\n", "", 0);
}

INSTANTIATE_TEST_SUITE_P(Benchmarks, BenchmarkStatus, testing::ValuesIn(filesWithKnownStatus()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return testNameOf(info.param);
                         });

// These are the formulas whose recorded answer gives the unsatisfiable verdict in the table above.
// With --status, a confirmed claim ends with status 1 instead of 0.
TEST(Benchmarks, EveryRealUnsatisfiabilityClaimIsConfirmed) {
    for (const char* name :
         {"k_branch_p.0001", "k_lin_p.0010", "k_path_p.0002", "k_ph_p.0001", "k_poly_p.0002"}) {
        const std::string formula = benchmarks + "/formulas/" + name + ".intohylo";
        RunResult result = runProgram({"--status", "--check-unsat", formula},
                                      Stdin{Stdin::File, benchmarks + "/solutions/" + name + ".sol"});
        expectOutcome(result, "OK UNSATISFIABLE\n", "", 1, name);
    }
}

} // namespace
