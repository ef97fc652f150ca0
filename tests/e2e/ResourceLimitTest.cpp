// Runs under an address-space limit (ulimit -v) and with an output that cannot be written: what
// fits gets its verdict as without the limit; what does not fit, and a verdict that cannot be
// written, end with one line on standard error and their own status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "ProgramCase.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t mebibyte = std::size_t(1) << 20;
const std::vector<std::size_t> limitsInMebibytes = {16, 32, 64, 128};

// Limit tests only mean something for the plain program.
bool limitsCannotBeTested(std::string& reason) {
    if (builtWithAddressSanitizer)
        reason = "the address sanitizer reserves far more address space than any such limit";
    else if (!testWrapper().empty())
        reason = "a wrapper needs address space of its own";
    return !reason.empty();
}

#define SKIP_UNDER_SANITIZERS()                                                                    \
    do {                                                                                           \
        std::string reason;                                                                        \
        if (limitsCannotBeTested(reason))                                                          \
            GTEST_SKIP() << reason;                                                                \
    } while (false)

struct Pairing {
    std::string problem;
    std::string solution;
};

// Every shipped example formula with every shipped answer, and every benchmark answer with the
// formula it answers.
std::vector<Pairing> smallRuns() {
    std::vector<std::string> problems, solutions;
    for (const auto& entry : fs::directory_iterator(sourcePath("examples"))) {
        if (entry.path().extension() == ".mod")
            problems.push_back(entry.path().string());
        if (entry.path().extension() == ".sol")
            solutions.push_back(entry.path().string());
    }
    std::sort(problems.begin(), problems.end());
    std::sort(solutions.begin(), solutions.end());
    std::vector<Pairing> runs;
    for (const std::string& problem : problems)
        for (const std::string& solution : solutions)
            runs.push_back({problem, solution});
    const fs::path benchmarks = sourcePath("tests/data/benchmarks");
    std::vector<Pairing> answered;
    for (const auto& entry : fs::directory_iterator(benchmarks / "solutions"))
        if (entry.path().extension() == ".sol")
            answered.push_back(
                {(benchmarks / "formulas" / entry.path().stem()).string() + ".intohylo",
                 entry.path().string()});
    std::sort(answered.begin(), answered.end(),
              [](const Pairing& left, const Pairing& right) { return left.solution < right.solution; });
    runs.insert(runs.end(), answered.begin(), answered.end());
    return runs;
}

class UnderLimit : public testing::TestWithParam<std::size_t> {};

TEST_P(UnderLimit, EveryExampleAndBenchmarkAnswerGetsItsVerdict) {
    SKIP_UNDER_SANITIZERS();
    const std::vector<Pairing> runs = smallRuns();
    ASSERT_GE(runs.size(), 29u); // 2 formulas by 5 answers, and 19 benchmark answers
    for (const Pairing& run : runs) {
        const Stdin input{Stdin::File, run.solution};
        const RunResult free = runProgram({run.problem}, input);
        const RunResult limited = runProgram({run.problem}, input, GetParam() * mebibyte);
        const std::string what = run.problem + " < " + run.solution;
        ASSERT_FALSE(free.out.empty()) << what;
        expectOutcome(limited, free.out, free.err, free.status, what);
    }
}

// A model of as many worlds as the limit has kibibytes times 128: more than the limit can hold.
std::string tooManyWorlds(std::size_t limitInMebibytes) {
    const std::size_t nbWorlds = limitInMebibytes * 1024 * 128;
    return "s SATISFIABLE\nv 1 " + std::to_string(nbWorlds) + "\n" + repeat("v 1 0\n", nbWorlds);
}

TEST_P(UnderLimit, AModelThatCannotFitEndsWithTheOutOfMemoryStatus) {
    SKIP_UNDER_SANITIZERS();
    const std::size_t limit = GetParam();
    const TemporaryFile solution(tooManyWorlds(limit));
    // The parser's message comes before the model is read: it must reach standard output.
    const TemporaryFile problem("p1 p2");
    const std::regex outOfMemory("modalcheck: out of memory while reading the solution \\(world "
                                 "[0-9]+ of " +
                                 std::to_string(limit * 1024 * 128) + "\\)\n");
    for (const auto& [options, status] :
         std::vector<std::pair<std::vector<std::string>, int>>{{{}, 4}, {{"--status"}, 50}}) {
        std::vector<std::string> arguments = options;
        arguments.push_back(problem.path());
        const RunResult result =
            runProgram(arguments, Stdin{Stdin::File, solution.path()}, limit * mebibyte);
        EXPECT_EQ(result.out, "c PARSER: syntax error near token 'p2'\nc\n") << limit;
        EXPECT_TRUE(std::regex_match(result.err, outOfMemory)) << limit << ": " << result.err;
        EXPECT_EQ(result.status, status) << limit;
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSpace, UnderLimit, testing::ValuesIn(limitsInMebibytes),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return std::to_string(info.param) + "MiB";
                         });

TEST(UnderLimit, AFormulaThatCannotFitEndsWithTheOutOfMemoryStatus) {
    SKIP_UNDER_SANITIZERS();
    // A chain of implications has no parser limit: its two million nodes are read into the tree.
    const TemporaryFile problem("p1" + repeat(" -> p1", 1000000));
    const RunResult result =
        runProgram({problem.path()}, model("v 1 1\nv 1 0\n"), 16 * mebibyte);
    expectOutcome(result, "", "modalcheck: out of memory while reading the formula\n", 4);
}

// A valuation line of a million literals, read in pieces on several threads, needs no memory
// beyond what one pass needs: a limit one pass fits in gives the same verdict.
TEST(UnderLimit, ALongValuationLineIsReadUnderATightLimit) {
    SKIP_UNDER_SANITIZERS();
    std::string line = "v";
    for (int variable = 1; variable <= 1000000; ++variable)
        line += (variable % 2 == 0 ? " -" : " ") + std::to_string(variable);
    const TemporaryFile problem("p1 & ~p1000000");
    const TemporaryFile solution("s SATISFIABLE\nv 1000000 1\n" + line + " 0\n");
    for (const Stdin& input : {Stdin{Stdin::File, solution.path()},
                               throughPipe(Stdin{Stdin::File, solution.path()})})
        expectOutcome(runProgram({problem.path()}, input, 36 * mebibyte), "OK 1\n", "", 0,
                      input.kind == Stdin::File ? "from a file" : "through a pipe");
}

// The evaluation keeps a result for each kept node at each world reached twice: here 2000
// boxes, each kept at 20000 such worlds, far more than the limit and than the input's text.
TEST(UnderLimit, AnEvaluationThatCannotFitEndsWithTheOutOfMemoryStatus) {
    SKIP_UNDER_SANITIZERS();
    const std::size_t nbWorlds = 20000;
    std::string answer = "s SATISFIABLE\nv 1 " + std::to_string(nbWorlds + 1) + "\n" +
                         repeat("v 1 0\n", nbWorlds) + "v -1 0\n";
    for (std::size_t world = 1; world <= nbWorlds; ++world)
        answer += repeat("v r w0 w" + std::to_string(world) + "\n", 2);
    for (std::size_t world = 1; world <= nbWorlds; ++world)
        answer += "v r w" + std::to_string(world) + " w" + std::to_string(world) + "\n";
    std::string formula = "[r1] [r1] p1";
    for (int disjunct = 1; disjunct < 2000; ++disjunct)
        formula += " | [r1] [r1] p1";
    const TemporaryFile problem(formula);
    const TemporaryFile solution(answer);
    const Stdin input{Stdin::File, solution.path()};
    expectOutcome(runProgram({problem.path()}, input),
                  "ERROR: model is incorrect\np1is not in w_20000but its negation is !\n\n", "", 0);
    expectOutcome(runProgram({problem.path()}, input, 16 * mebibyte), "",
                  "modalcheck: out of memory while evaluating the formula\n", 4);
}

// The program with the given standard output, standard input from a file; its status and what
// it wrote on standard error.
struct WriteOutcome {
    int status = -1000;
    std::string err;
};

WriteOutcome runWritingTo(int out, const std::vector<std::string>& arguments,
                          const std::string& input, bool ignoreBrokenPipe) {
    const TemporaryFile err("");
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int e = open(err.path().c_str(), O_WRONLY | O_TRUNC);
        if (in < 0 || e < 0)
            _exit(125);
        dup2(in, 0);
        dup2(out, 1);
        dup2(e, 2);
        if (ignoreBrokenPipe)
            signal(SIGPIPE, SIG_IGN);
        execProgram(arguments);
    }
    WriteOutcome outcome;
    int wstatus = 0;
    if (child > 0 && waitpid(child, &wstatus, 0) == child)
        outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
    outcome.err = readWholeFile(err.path());
    return outcome;
}

const std::string example = sourcePath("examples/box-and-diamond.mod");
const std::string exampleAnswer = sourcePath("examples/box-and-diamond.sol");

TEST(UnwrittenOutput, AFullDeviceEndsWithItsStatus) {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "this system has no /dev/full";
    for (const auto& [options, status] :
         std::vector<std::pair<std::vector<std::string>, int>>{{{}, 5}, {{"--status"}, 50}}) {
        std::vector<std::string> arguments = options;
        arguments.push_back(example);
        const WriteOutcome outcome = runWritingTo(full, arguments, exampleAnswer, false);
        EXPECT_EQ(outcome.err, "modalcheck: the output could not be written: No space left on "
                               "device\n");
        EXPECT_EQ(outcome.status, status);
    }
    close(full);
}

TEST(UnwrittenOutput, AClosedPipeWithBrokenPipeIgnoredEndsWithItsStatus) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const WriteOutcome outcome = runWritingTo(ends[1], {example}, exampleAnswer, true);
    close(ends[1]);
    EXPECT_EQ(outcome.err, "modalcheck: the output could not be written: Broken pipe\n");
    EXPECT_EQ(outcome.status, 5);
}

TEST(UnwrittenOutput, AVerdictWrittenWholeKeepsStatusZero) {
    const TemporaryFile out("");
    const int fd = open(out.path().c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    const WriteOutcome outcome = runWritingTo(fd, {example}, exampleAnswer, false);
    close(fd);
    EXPECT_EQ(readWholeFile(out.path()), "OK 3\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
}

} // namespace
