// Every kind of end a run can come to, from a real case: the status --status gives, the class
// --format=json names, and what stays as it was without them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "../JsonRecord.h"
#include "ProgramCase.h"

using nlohmann::json;

namespace {

// One row of the table: a problem, the answer fed on standard input, and the ends expected. Rows
// fill it by position, so the order of the fields matters; options comes last, so that a row
// needing none can leave it out.
struct ClassCase {
    std::string name;
    std::string problem;     // the problem file's text, unless problemPath is given
    std::string problemPath; // a path as it stands, relative to the source tree when not absolute
    Stdin input;
    int defaultStatus; // without --status
    int classStatus;   // with --status
    std::string className;
    std::vector<std::string> options = {}; // those the class needs, before the others
};

// Googletest finds this by argument-dependent lookup and names the row in a failure, instead of
// dumping the bytes of the object.
void PrintTo(const ClassCase& row, std::ostream* os) {
    *os << row.name;
}

Stdin example(const std::string& name) {
    return Stdin{Stdin::File, sourcePath("examples/" + name)};
}

// Constants of one source file are initialised from top to bottom, so this and p1Model must stay
// above cases, which copies them before main runs.
const std::string boxAndDiamond = readWholeFile(sourcePath("examples/box-and-diamond.mod"));
// A header of one variable and one world, then that world's valuation, where p1 holds. So p0 | p1
// is verified on it and p0 & ~p1 is incorrect.
const std::string p1Model = "s SATISFIABLE\nv 1 1\nv 1 0\n";

// After the input come the status without --status, the status with it, and the class. The
// defective-problem rows end with 255, 0, 3, 1 or 2 by default, and all with 40 under --status.
// The text of TooDeep takes 2 + 4000000 * 6 = 24000002 bytes.
const ClassCase cases[] = {
    {"Verified", boxAndDiamond, "", example("box-and-diamond.sol"), 0, 0, "verified"},
    {"Incorrect", boxAndDiamond, "", example("box-and-diamond-wrong.sol"), 0, 10, "incorrect"},
    {"FrameViolation", boxAndDiamond, "", example("box-and-diamond.sol"), 0, 12,
     "frame-violation", {"--logic=KT"}},
    {"Unknown", boxAndDiamond, "", example("box-and-diamond-unknown.sol"), 0, 20, "unknown"},
    {"UnknownWithoutARoot", "", "", text(p1Model), 0, 20, "unknown"},
    {"UnsatisfiableClaim", boxAndDiamond, "", example("unsatisfiable.sol"), 0, 31,
     "unsatisfiability-unchecked"},
    {"NoModel", "p1", "", model("v 0 0\n"), 0, 30, "not-checkable"},
    {"NoModelInItsWorlds", "p1", "", model("v 0 5\n"), 0, 30, "not-checkable"},
    // p0 has no value in any answer: a formula of p0 alone cannot be settled
    {"OnlyVariableZero", "p0", "", text(p1Model), 0, 30, "not-checkable"},
    {"OnlyVariableZeroUnderModalities", "[r1] p0 & <r1> ~p0", "", text(p1Model), 0, 30,
     "not-checkable"},
    {"VariableZeroBesideAnUnknownOne", "p0 & p2", "", text(p1Model), 0, 20, "unknown"},
    {"VariableZeroSettledByAnother", "p0 | p1", "", text(p1Model), 0, 0, "verified"},
    {"VariableZeroFalseThroughAnother", "p0 & ~p1", "", text(p1Model), 0, 10, "incorrect"},
    {"NotMarkedSatisfiable", "p1", "", text("v 1 1\nv 1 0\n"), 0, 32, "no-answer"},
    {"EmptyAnswer", "p1", "", text(""), 0, 32, "no-answer"},
    {"SolverGaveUp", "p1", "", text("c timeout\ns UNKNOWN\n"), 0, 32, "no-answer"},
    {"SolverCrashedLeavingAComment", "p1", "", text("c caught signal 11\n"), 0, 32, "no-answer"},
    {"LexerRejection", "p1 & x", "", text(p1Model), 255, 40, "defective-problem"},
    {"SyntaxErrorBeforeAVerdict", "p1 p2", "", text(p1Model), 0, 40, "defective-problem"},
    {"SyntaxErrorBeforeARejectedAnswer", "p1 p2", "", text("s UNSATISFIABLE\n"), 0, 40,
     "defective-problem"},
    {"ParserLimit", repeat("(", 9998) + "p1" + repeat(")", 9998), "", text(p1Model), 0, 40,
     "defective-problem"},
    {"TooDeep", "p1" + repeat(" -> p1", 4000000), "", text(p1Model), 3, 40, "defective-problem"},
    {"ProblemFileMissing", "", "/nonexistent/problem.mod", text(p1Model), 1, 40,
     "defective-problem"},
    {"ProblemFileUnreadable", "", "examples", text(p1Model), 2, 40, "defective-problem"},
    {"StandardInputClosed", "p1", "", Stdin{Stdin::Closed, ""}, 254, 2, "usage"},
    {"AnswerUnreadable", "p1", "", failingAfter("s SATISFIABLE\nv 1 1\n"), 6, 50,
     "resource-error"},
    {"AnswerUnreadableAfterASyntaxError", "p1 p2", "", failingAfter(p1Model), 6, 50,
     "resource-error"},
};

class VerdictClassTest : public testing::TestWithParam<ClassCase> {
  protected:
    // The row's options go first, then the caller's, then the problem's path: FrameViolation with
    // --status runs as --logic=KT --status and the path.
    RunResult run(std::vector<std::string> options) {
        const ClassCase& row = GetParam();
        std::string path = row.problemPath;
        if (path.empty())
            path = problem.path();
        else if (path[0] != '/')
            path = sourcePath(path);
        options.insert(options.begin(), row.options.begin(), row.options.end());
        options.push_back(path);
        return runProgram(options, row.input);
    }

    // Made for each row, even one with a problemPath, where it stays empty and unused. GetParam
    // may be called here because googletest sets the parameter before it constructs the fixture.
    TemporaryFile problem{GetParam().problem, ".mod"};
};

TEST_P(VerdictClassTest, StatusTellsTheClassAndTheOutputStays) {
    const ClassCase& row = GetParam();
    const RunResult plain = run({});
    EXPECT_EQ(plain.status, row.defaultStatus);
    // The output and errors expected come from the plain run, not from the table, so only the
    // status may differ.
    expectOutcome(run({"--status"}), plain.out, plain.err, row.classStatus);
}

TEST_P(VerdictClassTest, JsonNamesTheClassAndHoldsTheText) {
    const ClassCase& row = GetParam();
    const RunResult plain = run({});
    for (const bool byClass : {false, true}) {
        const RunResult result =
            byClass ? run({"--format=json", "--status"}) : run({"--format=json"});
        const int status = byClass ? row.classStatus : row.defaultStatus;
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.err, plain.err);
        // Must stop on empty output: find would give npos and size() - 1 would wrap round to the
        // same value, so the next check would pass, and then parse would throw.
        ASSERT_FALSE(result.out.empty());
        EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line: " << result.out;
        const json object = json::parse(result.out);
        EXPECT_EQ(object.at("class"), row.className);
        EXPECT_EQ(object.at("status"), status);
        std::string messages;
        for (const json& line : object.at("messages"))
            messages += line.get<std::string>() + "\n";
        // A message comes without its newline and the verdict with its own, so joined in order
        // they must give the plain output byte for byte.
        EXPECT_EQ(messages + object.at("verdict").get<std::string>(), plain.out);
    }
}

// Under --status no status goes above 125, which a shell keeps for its own ends, in any mode.
TEST_P(VerdictClassTest, EveryModeKeepsItsStatusUnder126) {
    // Only the range of the status is checked, so the table needs no expected status for these
    // combinations.
    const std::vector<std::string> modes[] = {
        {"--status"}, {"--status", "--format=json"}, {"--status", "--strict"},
        {"--status", "--check-unsat=5"}, {"--status", "--explain", "--format=json"}};
    for (const std::vector<std::string>& mode : modes) {
        const RunResult result = run(mode);
        EXPECT_GE(result.status, 0) << mode.back();
        EXPECT_LE(result.status, 125) << mode.back();
    }
}

INSTANTIATE_TEST_SUITE_P(VerdictClass, VerdictClassTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<ClassCase>& info) {
                             // The name ends the test's own name, so googletest needs it unique
                             // among the rows and made of letters, digits and underscores.
                             return info.param.name;
                         });

// In a child process: becomes the program with the options and the problem file.
[[noreturn]] void execProgram(std::vector<std::string> options, const std::string& problem) {
    // The path goes last, as in run. The :: in the call reaches the one-argument function of the
    // global namespace, which this one would otherwise hide.
    options.push_back(problem);
    ::execProgram(options);
}

struct Ended {
    std::string out;
    int status = -1;
};

// Whether a thread of the process is blocked reading standard input: by then the run has
// prepared what its time limit prints.
bool readsStandardInput(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (directory == nullptr)
        return false;
    bool reading = false;
    // The kernel's syscall file gives the number of the call, then its arguments in hexadecimal:
    // on x86-64 a read of descriptor 0 starts with "0 0x0 ". Only a match at the start of the line
    // counts.
    const std::string readCall = std::to_string(SYS_read) + " 0x0 ";
    while (dirent* entry = readdir(directory)) {
        std::ifstream call(tasks + "/" + entry->d_name + "/syscall");
        std::string line;
        if (entry->d_name[0] != '.' && std::getline(call, line) && line.rfind(readCall, 0) == 0)
            reading = true;
    }
    closedir(directory);
    return reading;
}

// Runs the program with its standard output on outPath and an answer that never ends, and
// brings its time limit on at once.
Ended runToTheTimeLimit(const std::vector<std::string>& options, const std::string& outPath) {
    TemporaryFile problem("p1", ".mod");
    int input[2];
    if (pipe(input) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], 0);
        close(input[0]);
        close(input[1]);
        // Without O_CREAT the file must exist already. O_TRUNC drops what an earlier run left, as
        // the test below uses one file for two runs.
        const int o = open(outPath.c_str(), O_WRONLY | O_TRUNC);
        dup2(o, 1);
        close(o);
        execProgram(options, problem.path());
    }
    close(input[0]);
    // Waits at most 2000 * 5 ms = 10 s. Sent before the program handles it, SIGALRM would kill the
    // process by its default action, and the status returned would be -1.
    for (int tries = 0; tries < 2000 && !readsStandardInput(child); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGALRM);
    int status = 0;
    waitpid(child, &status, 0);
    // The write end stays open until the program has ended: closed earlier, it would give the read
    // an end of file, and the answer would be empty instead of endless.
    close(input[1]);
    recordJsonLines(readWholeFile(outPath));
    return {readWholeFile(outPath), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(VerdictClassTimeLimit, IsUnknownUnderStatusAndInJson) {
    TemporaryFile out("");
    const std::string line = "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (900 s)\n";
    Ended ended = runToTheTimeLimit({"--status"}, out.path());
    EXPECT_EQ(ended.out, line);
    EXPECT_EQ(ended.status, 20);

    ended = runToTheTimeLimit({"--format=json", "--status", "--time-limit=7"}, out.path());
    EXPECT_EQ(ended.status, 20);
    const json object = json::parse(ended.out);
    EXPECT_EQ(object.at("class"), "unknown");
    EXPECT_EQ(object.at("status"), 20);
    EXPECT_EQ(object.at("verdict"), "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (7 s)\n");
    // The signal is sent once the program reads, without waiting for the limit, yet the seconds
    // told must not fall below it.
    EXPECT_GE(object.at("seconds").get<double>(), 7.0);
}

TEST(VerdictClassResource, OutputThatCannotBeWritten) {
    for (const bool json : {false, true}) {
        for (const bool byClass : {false, true}) {
            std::vector<std::string> options;
            if (json)
                options.push_back("--format=json");
            if (byClass)
                options.push_back("--status");
            TemporaryFile problem("p1", ".mod");
            TemporaryFile err("");
            TemporaryFile answer(p1Model);
            const pid_t child = fork();
            if (child == 0) {
                const int in = open(answer.path().c_str(), O_RDONLY);
                // /dev/full opens like any file but fails every write with ENOSPC, so the error
                // appears only when the output is written.
                const int o = open("/dev/full", O_WRONLY);
                const int e = open(err.path().c_str(), O_WRONLY | O_TRUNC);
                dup2(in, 0);
                dup2(o, 1);
                dup2(e, 2);
                execProgram(options, problem.path());
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // WEXITSTATUS has a meaning only after a normal exit, so a death by signal must stop
            // the test here.
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), byClass ? 50 : 5) << json;
            EXPECT_EQ(readWholeFile(err.path()),
                      "modalcheck: the output could not be written: No space left on device\n");
        }
    }
}

TEST(VerdictClassResource, OutOfMemory) {
    if (builtWithAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than any such limit";
    if (!testWrapper().empty())
        GTEST_SKIP() << "a wrapper needs address space of its own";
    TemporaryFile problem("p1", ".mod");
    // Two million worlds take more than the limit, whatever their text costs to read.
    const std::size_t limit = 16u << 20;
    // 2097152 worlds against 16777216 bytes leave 8 bytes for a world, while the text, at 6 bytes
    // a line, takes about 12 MiB.
    const std::size_t nbWorlds = std::size_t(2) << 20;
    const TemporaryFile answer("s SATISFIABLE\nv 1 " + std::to_string(nbWorlds) + "\n" +
                               repeat("v 1 0\n", nbWorlds));
    const Stdin manyWorlds{Stdin::File, answer.path()};
    RunResult result = runProgram({problem.path()}, manyWorlds, limit);
    EXPECT_EQ(result.status, 4);
    // Only the start is compared, as the rest depends on what the program was doing when memory
    // ran out.
    EXPECT_EQ(result.err.rfind("modalcheck: out of memory while ", 0), 0u) << result.err;
    result = runProgram({"--status", problem.path()}, manyWorlds, limit);
    EXPECT_EQ(result.status, 50);
    result = runProgram({"--format=json", problem.path()}, manyWorlds, limit);
    EXPECT_EQ(result.status, 4);
    const json object = json::parse(result.out);
    EXPECT_EQ(object.at("class"), "resource-error");
    EXPECT_EQ(object.at("status"), 4);
}

} // namespace
