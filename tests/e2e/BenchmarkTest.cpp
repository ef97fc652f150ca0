// Every real benchmark formula and every real solver answer, through the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "ProgramCase.h"

namespace {

namespace fs = std::filesystem;

const std::string benchmarks = sourcePath("tests/data/benchmarks");

std::string exhausted(const std::string& token) {
    return "c PARSER: memory exhausted near token '" + token + "'\nc\nUNKNOWN: \n\n";
}
const std::string stoppedAtAtom = "LEXER: unrecognized token 'v'\n";

// A one-world model that gives no variable a value: every formula read into a tree is a
// conjunction at its top and so comes out unknown at world 0.
const std::string valuelessModel = "s SATISFIABLE\nv 1 1\nv 0\n";
const std::string readIntoTree = "UNKNOWN: All the branches of an AND are UNKNOWN in w_0...\n\n";

struct Outcome {
    std::string out;
    int status;
};

const std::map<std::string, Outcome> notReadIntoTree = {
    {"k_t4p_n.1000.intohylo", {exhausted("p1"), 0}},
    {"QS51_8_6.cnf_1.0_1_1.intohylo", {exhausted("p778"), 0}},
    {"QS55_8_1.cnf_0.01_1_2.intohylo", {exhausted("p478"), 0}},
    {"p-qbf-cnf-K4-C10-V04-D4.2.intohylo", {stoppedAtAtom, 255}},
    {"p-qbf-cnf-K4-C30-V16-D4.1.intohylo", {stoppedAtAtom, 255}},
    {"p-qbf-cnfLadn-K4-C10-V4-D4.2.intohylo", {stoppedAtAtom, 255}},
    {"p-qbf-cnfLadn-K4-C50-V16-D6.5.intohylo", {stoppedAtAtom, 255}},
    {"kn/k_poly_p.0002.intohylo",
     {"c PARSER: syntax error near token '<->'\nc\nUNKNOWN: \n\n", 0}},
};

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
    std::string name;
    for (char c : file)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class BenchmarkFormula : public testing::TestWithParam<std::string> {};

TEST_P(BenchmarkFormula, GivesItsOutcome) {
    const std::string& name = GetParam();
    auto known = notReadIntoTree.find(name);
    Outcome expected = known != notReadIntoTree.end() ? known->second : Outcome{readIntoTree, 0};
    RunResult result =
        runProgram({benchmarks + "/formulas/" + name}, Stdin{Stdin::Text, valuelessModel});
    expectOutcome(result, expected.out, "", expected.status, name);
}

INSTANTIATE_TEST_SUITE_P(Benchmarks, BenchmarkFormula, testing::ValuesIn(formulaFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return testNameOf(info.param);
                         });

TEST(Benchmarks, EveryFileIsCovered) {
    std::vector<std::string> names = formulaFiles();
    EXPECT_GE(names.size(), 57u);
    for (const auto& [name, outcome] : notReadIntoTree)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

const std::string unsatisfiable = "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n";
const std::string noModel = "UNKNOWN: No model was provided.\n\n";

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
    for (const auto& entry : fs::directory_iterator(fs::path(benchmarks) / "solutions"))
        answers += entry.path().extension() == ".sol";
    EXPECT_EQ(answers, verdicts.size());
    for (const auto& [name, expected] : verdicts) {
        const Stdin answer{Stdin::File, benchmarks + "/solutions/" + name + ".sol"};
        const std::vector<std::string> arguments{benchmarks + "/formulas/" + name + ".intohylo"};
        expectOutcome(runProgram(arguments, answer), expected.out, "", expected.status, name);
        expectOutcome(runProgram(arguments, throughPipe(answer)), expected.out, "",
                      expected.status, name + " through a pipe");
    }
}

} // namespace
