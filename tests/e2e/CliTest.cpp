// The command line, the problem file and standard input as the program meets them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "ProgramCase.h"

namespace {

// Accepted for the formula "p1", with "OK 1" on standard output; tests that expect an earlier
// failure still pass it so that the input itself is not the cause.
const std::string p1Model = "s SATISFIABLE\nv 1 1\nv 1 0\n";

// The expected text is built at run time because the program's message contains the path it was
// started with.
std::string usage() {
    std::string name = programPath();
    return "The checker should be called as follow: \ncat solution | " + name + " problem\nor " +
           name + " problem < solution\n";
}

TEST(Cli, WithoutArgumentPrintsUsage) {
    RunResult result = runProgram({}, text(p1Model));
    expectOutcome(result, "", usage(), 255);
}

TEST(Cli, OperandsAfterTheFirstAreNamedAndIgnored) {
    TemporaryFile problem("p1", ".mod");
    RunResult result = runProgram({problem.path(), "other.mod"}, text(p1Model));
    expectOutcome(result, "OK 1\n", "modalcheck: extra operand 'other.mod' ignored\n", 0);
}

TEST(Cli, MissingProblemFileIsReportedWithoutReadingTheSolution) {
    RunResult result = runProgram({"/nonexistent/formula.mod"}, text("s UNSATISFIABLE\n"));
    expectOutcome(
        result, "",
        "Problem with opening the formula file\nVerify the path of /nonexistent/formula.mod", 1);
}

TEST(Cli, DirectoryAsProblemFileIsAReadError) {
    RunResult result = runProgram({sourcePath("examples")}, text(p1Model));
    expectOutcome(result, "", "input in flex scanner failed\n", 2);
}

TEST(Cli, ClosedStandardInputIsReportedAfterTheFormula) {
    TemporaryFile problem("p1 p2", ".mod");
    // Both streams are checked: the formula's syntax error goes to standard output, and the run
    // still goes on to the solution, whose failure gives status 254.
    RunResult result = runProgram({problem.path()}, Stdin{Stdin::Closed, ""});
    expectOutcome(result, "c PARSER: syntax error near token 'p2'\nc\n",
                  "Problem with the solution file !\n", 254);
}

TEST(Cli, ScannerRejectionEndsTheRunBeforeTheSolutionIsRead) {
    TemporaryFile problem("p1 & x", ".mod");
    // Input is closed on purpose: had the run reached the solution, standard error would carry a
    // complaint about it, so an empty one shows that it stopped earlier.
    RunResult result = runProgram({problem.path()}, Stdin{Stdin::Closed, ""});
    expectOutcome(result, "LEXER: unrecognized token 'x'\n", "", 255);
}

// Tells whether the process has installed a SIGALRM handler, from the hexadecimal mask of caught
// signals in /proc. Signal n is bit n-1, so SIGALRM, 14 on Linux, is bit 13 and a mask of 2000
// gives true. An unreadable status file gives false.
bool catchesAlarm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGALRM - 1)) & 1;
        }
    }
    return false;
}

// The handler's line is all that is printed, with status 0, however the alarm arrives.
TEST(Cli, AlarmPrintsTheTimeLimitLine) {
    TemporaryFile problem("p1", ".mod");
    TemporaryFile out("");
    // The pipe is never written to, so the program waits for its solution instead of meeting end
    // of file.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    pid_t child = fork();
    if (child == 0) {
        dup2(input[0], 0);
        close(input[0]);
        close(input[1]);
        int o = open(out.path().c_str(), O_WRONLY | O_TRUNC);
        dup2(o, 1);
        close(o);
        execl(programPath().c_str(), programPath().c_str(), problem.path().c_str(), nullptr);
        // Reached only if execl fails; _exit keeps the forked copy from running the test process's
        // exit handlers.
        _exit(126);
    }
    close(input[0]);
    // An alarm sent before the handler exists would kill the child by default action. The wait is
    // bounded at 2000 tries of 5 ms, about 10 seconds.
    for (int tries = 0; tries < 2000 && !catchesAlarm(child); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGALRM);
    int status = 0;
    waitpid(child, &status, 0);
    // Held open until the child is reaped, since closing it sooner would end the child's input.
    close(input[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readWholeFile(out.path()), "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (900 s)\n");
}

} // namespace

namespace {

// Sets MODALCHECK_READER for the runs of one test, then puts back what it was.
class ReaderForced {
  public:
    // A null kernel removes the variable, whereas "" sets it to an empty value.
    explicit ReaderForced(const char* kernel) {
        const char* before = std::getenv(name);
        if (before != nullptr)
            saved = before;
        if (kernel != nullptr)
            setenv(name, kernel, 1);
        else
            unsetenv(name);
    }
    ~ReaderForced() {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }

  private:
    static constexpr const char* name = "MODALCHECK_READER";
    // Empty when the variable was not set, which differs from holding an empty string. It is a
    // copy because setenv may invalidate getenv's pointer.
    std::optional<std::string> saved;
};

// Either kernel of the reader may be forced; any other value is a usage error, reported before
// anything is read.
TEST(Cli, TheReaderKernelIsForcedByTheEnvironment) {
    TemporaryFile problem("p1", ".mod");
    // The cast gives the list a single element type, without which it could not be deduced.
    for (const char* kernel : {"plain", "fast", static_cast<const char*>(nullptr)}) {
        ReaderForced forced(kernel);
        expectOutcome(runProgram({problem.path()}, text(p1Model)), "OK 1\n", "", 0,
                      kernel != nullptr ? kernel : "not set");
    }
    // The match is exact: case, a trailing space and an empty value all count.
    for (const char* wrong : {"", "Plain", "fast ", "simd"}) {
        ReaderForced forced(wrong);
        const std::string err = programPath() + ": invalid MODALCHECK_READER '" + wrong +
                                "' (plain or fast)\n";
        expectOutcome(runProgram({problem.path()}, text(p1Model)), "", err, 64, wrong);
        // With --status the same message comes with status 2 instead of 64.
        expectOutcome(runProgram({"--status", problem.path()}, text(p1Model)), "", err, 2, wrong);
        EXPECT_EQ(runProgram({"--help"}, text(p1Model)).status, 0) << "--help is not a run";
    }
}

} // namespace
