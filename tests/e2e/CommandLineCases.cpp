// Command lines as users and scripts write them: every option, wrong ones, "--", operands and
// "-", each with exactly what the program prints and the status it ends with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "ProgramCase.h"

namespace {

// Declares one variable and one world where p1 is true, so the problem "p1" gives "OK 1". It
// serves both as standard input and as the content of the "{answer}" file.
const std::string p1Model = "s SATISFIABLE\nv 1 1\nv 1 0\n";

// In arguments, "{problem}" stands for a problem file holding "p1" and "{answer}" for a file
// holding p1Model; in the expected texts, "{name}" stands for the program as invoked.
struct CommandLineCase {
    // Also becomes the name of the generated test, so it must be unique and made of letters and
    // digits.
    std::string name;
    std::vector<std::string> arguments;
    Stdin input;
    std::string out;
    std::string err;
    int status = 0;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CommandLineCase& row, std::ostream* os) { *os << row.name; }

// Replaces every occurrence, going on after the inserted text, so a replacement that contains the
// mark itself does not lead to an endless loop. The mark must not be empty.
std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// The whole help text is compared exactly, so a change of an option's description or of an exit
// status has to be made here too. The program's name stays a mark until the test replaces it.
std::string helpText() {
    return "Usage: {name} [OPTION]... PROBLEM [< ANSWER]\n"
           "Checks a modal-logic solver's answer, read from standard input, against the formula\n"
           "of the problem file PROBLEM, and prints one verdict.\n"
           "\n"
           "  -h, --help               print this help and stop\n"
           "  -V, --version            print the name and version and stop\n"
           "      --solution=FILE      read the answer from FILE instead (- is standard input)\n"
           "      --time-limit=SECONDS limit the evaluation to SECONDS of real time\n"
           "                           (default 900; 0 for no limit)\n"
           "      --status             let the exit status tell the kind of verdict\n"
           "      --format=FORMAT      text (the default), or json: one JSON object instead\n"
           "      --strict             refuse an answer that is not exactly in the answer format,\n"
           "                           naming the line and column of its first defect\n"
           "      --no-parser-limit    let the formula hold any number of pending symbols\n"
           "                           (by default at most 9999)\n"
           "      --atom-letter=LETTER the letter atoms are written with: p (the default) or v\n"
           "      --explain            after a false or unknown verdict, show why in comment\n"
           "                           lines; locate errors in the problem file\n"
           "      --dot=FILE           write the model to FILE as a Graphviz graph, the\n"
           "                           witness of a false or unknown verdict in red\n"
           "      --check-unsat[=SECONDS]\n"
           "                           decide the formula of an answer that claims it\n"
           "                           unsatisfiable, within SECONDS (default 60; 0: no budget)\n"
           "      --threads=N          read a long answer on at most N threads (default: one\n"
           "                           for each idle processor the run may use, up to 8)\n"
           "\n"
           "Options come before PROBLEM; \"--\" ends them; later arguments are ignored.\n"
           "Exit statuses with --status:\n"
           "  0 verified (OK), 10 model incorrect, 15 malformed answer (--strict),\n"
           "  1 unsatisfiability confirmed, 11 refuted, 21 undecided (--check-unsat),\n"
           "  20 unknown (time limit included),\n"
           "  30 not checkable (unsatisfiable claim, no model, not marked satisfiable),\n"
           "  40 defective problem file, 50 resource error (out of memory, output not written),\n"
           "  2 usage error (the command line, or no answer to read).\n"
           "Without --status every verdict ends with status 0; see modalcheck(1).\n";
}

// Starting from a std::string makes the following plus signs join texts; the version comes from
// the build, as it does for the manual's header below.
const std::string version = std::string("modalcheck ") + MODALCHECK_VERSION + "\n";
// Ends every message about a wrong option or a wrong option argument.
const std::string tryHelp = "Try '{name} --help' for more information.\n";
// Printed when no problem file is named, which is a different message from the one for a wrong
// option.
const std::string usage = "The checker should be called as follow: \ncat solution | {name} "
                          "problem\nor {name} problem < solution\n";
// For rows that must finish without an answer on standard input, or that test its absence.
const Stdin closed{Stdin::Closed, ""};

// A wrong command line ends with status 64, but with 2 as soon as --status occurs among the
// options, even after the wrong one. The first wrong option decides the message and also wins over
// a later --help. Numbers are tested on both sides of their limits: 2147483647 seconds pass and
// 2147483648 do not, 1 and 64 threads pass, 0 and 65 do not. The rows that put an unsatisfiable
// claim on standard input show by their verdict that the "{answer}" file after the problem was not
// read. The table uses the constants above, which must therefore be initialised before it.
const CommandLineCase cases[] = {
    {"HelpLong", {"--help"}, closed, helpText(), "", 0},
    {"HelpShort", {"-h"}, closed, helpText(), "", 0},
    {"HelpBeforeTheProblem", {"-h", "{problem}"}, text(p1Model), helpText(), "", 0},
    {"HelpBeforeVersionWins", {"-hV"}, closed, helpText(), "", 0},
    {"VersionLong", {"--version"}, closed, version, "", 0},
    {"VersionShort", {"-V"}, closed, version, "", 0},
    {"UnknownLongOption", {"--bogus", "{problem}"}, text(p1Model), "",
     "{name}: unrecognized option '--bogus'\n" + tryHelp, 64},
    {"UnknownShortOption", {"-x", "{problem}"}, text(p1Model), "",
     "{name}: invalid option -- 'x'\n" + tryHelp, 64},
    {"OnlyTheFirstWrongOptionIsReported", {"-x", "--bogus", "{problem}"}, text(p1Model), "",
     "{name}: invalid option -- 'x'\n" + tryHelp, 64},
    {"WrongOptionUnderStatus", {"--status", "--bogus", "{problem}"}, text(p1Model), "",
     "{name}: unrecognized option '--bogus'\n" + tryHelp, 2},
    {"WrongOptionBeforeStatus", {"--bogus", "--status", "{problem}"}, text(p1Model), "",
     "{name}: unrecognized option '--bogus'\n" + tryHelp, 2},
    {"WrongOptionBeforeHelp", {"--bogus", "--help"}, closed, "",
     "{name}: unrecognized option '--bogus'\n" + tryHelp, 64},
    {"MissingArgument", {"--solution"}, closed, "",
     "{name}: option '--solution' requires an argument\n" + tryHelp, 64},
    {"ArgumentToAnOptionWithoutOne", {"--status=yes", "{problem}"}, text(p1Model), "",
     "{name}: option '--status' doesn't allow an argument\n" + tryHelp, 64},
    {"TimeLimitNotANumber", {"--time-limit=abc", "{problem}"}, text(p1Model), "",
     "{name}: invalid time limit 'abc' (a whole number of seconds)\n" + tryHelp, 64},
    {"TimeLimitNegative", {"--time-limit=-1", "{problem}"}, text(p1Model), "",
     "{name}: invalid time limit '-1' (a whole number of seconds)\n" + tryHelp, 64},
    {"TimeLimitTooLarge", {"--time-limit=2147483648", "{problem}"}, text(p1Model), "",
     "{name}: invalid time limit '2147483648' (a whole number of seconds)\n" + tryHelp, 64},
    {"TimeLimitEmpty", {"--time-limit=", "{problem}"}, text(p1Model), "",
     "{name}: invalid time limit '' (a whole number of seconds)\n" + tryHelp, 64},
    {"TimeLimitNone", {"--time-limit=0", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"TimeLimitSeparateArgument", {"--time-limit", "5", "{problem}"}, text(p1Model), "OK 1\n",
     "", 0},
    {"TimeLimitLargest", {"--time-limit=2147483647", "{problem}"}, text(p1Model), "OK 1\n", "",
     0},
    {"ThreadsNone", {"--threads=0", "{problem}"}, text(p1Model), "",
     "{name}: invalid number of threads '0' (1 to 64)\n" + tryHelp, 64},
    {"ThreadsTooMany", {"--threads=65", "{problem}"}, text(p1Model), "",
     "{name}: invalid number of threads '65' (1 to 64)\n" + tryHelp, 64},
    {"ThreadsNotANumber", {"--threads=two", "{problem}"}, text(p1Model), "",
     "{name}: invalid number of threads 'two' (1 to 64)\n" + tryHelp, 64},
    {"ThreadsOne", {"--threads=1", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"ThreadsMost", {"--threads", "64", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"FormatUnknown", {"--format=xml", "{problem}"}, text(p1Model), "",
     "{name}: unknown output format 'xml' (text or json)\n" + tryHelp, 64},
    {"FormatText", {"--format=text", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"AbbreviatedOption", {"--stat", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"StatusOnAVerifiedModel", {"--status", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"SolutionFile", {"--solution={answer}", "{problem}"}, closed, "OK 1\n", "", 0},
    {"SolutionFileSeparateArgument", {"--solution", "{answer}", "{problem}"}, closed, "OK 1\n",
     "", 0},
    {"SolutionDashIsStandardInput", {"--solution=-", "{problem}"}, text(p1Model), "OK 1\n", "",
     0},
    {"SolutionFileMissing", {"--solution=/nonexistent/answer.sol", "{problem}"}, text(p1Model),
     "", "modalcheck: cannot open the solution file /nonexistent/answer.sol: No such file or "
         "directory\n",
     254},
    {"SolutionFileMissingUnderStatus",
     {"--status", "--solution=/nonexistent/answer.sol", "{problem}"}, text(p1Model), "",
     "modalcheck: cannot open the solution file /nonexistent/answer.sol: No such file or "
     "directory\n",
     2},
    {"SolutionFileAfterTheProblemIsIgnored", {"{problem}", "--solution={answer}"},
     text("s UNSATISFIABLE\n"), "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n", "",
     0},
    {"SecondOperandIsIgnored", {"{problem}", "{answer}"}, text("s UNSATISFIABLE\n"),
     "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n", "", 0},
    {"DoubleDashEndsTheOptions", {"--", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"DoubleDashMakesAnOptionTheProblem", {"--", "-h"}, text(p1Model), "",
     "Problem with opening the formula file\nVerify the path of -h", 1},
    {"DashAsProblemIsAFileName", {"-"}, text(p1Model), "",
     "Problem with opening the formula file\nVerify the path of -", 1},
    {"NoOperand", {}, text(p1Model), "", usage, 255},
    {"NoOperandAfterDoubleDash", {"--"}, text(p1Model), "", usage, 255},
    {"NoOperandUnderStatus", {"--status"}, text(p1Model), "", usage, 2},
    {"ClosedStandardInputUnderStatus", {"--status", "{problem}"}, closed, "",
     "Problem with the solution file !\n", 2},
};

// One test is made for each row of the table; the class itself needs no set-up.
class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

// Fills in the marks of one row, runs the program once and compares both output streams and the
// status.
TEST_P(CommandLineTest, PrintsExactlyWhatIsExpected) {
    const CommandLineCase& row = GetParam();
    // Made anew for each row and kept until the end of the test, so the paths put into the
    // arguments stay valid during the run.
    TemporaryFile problem("p1", ".mod");
    TemporaryFile answer(p1Model, ".sol");
    std::vector<std::string> arguments;
    // The problem's path is filled in first and the answer's second. An argument without a mark is
    // passed on as it is, and a mark inside a longer argument works too, as in
    // "--solution={answer}".
    for (const std::string& argument : row.arguments)
        arguments.push_back(
            replaced(replaced(argument, "{problem}", problem.path()), "{answer}", answer.path()));
    // The same path the program is started with, because usage and option messages begin with the
    // name as invoked. Messages that start with the fixed word "modalcheck" have no mark and are
    // compared unchanged.
    const std::string name = programPath();
    expectOutcome(runProgram(arguments, row.input), replaced(row.out, "{name}", name),
                  replaced(row.err, "{name}", name), row.status);
}

// Uses the row's name instead of an index, so a single command line can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<CommandLineCase>& info) {
                             return info.param.name;
                         });

// The manual is made from its template with the version that --version prints.
TEST(CommandLineVersion, ManualCarriesTheVersion) {
    // Reads the generated manual, not its template; only its first line, which holds the title, is
    // needed.
    std::ifstream manual(MODALCHECK_MANUAL);
    std::string header;
    ASSERT_TRUE(std::getline(manual, header));
    // The parts are joined at compile time, so the version must be a string literal. The quotation
    // marks belong to the searched text, so a longer version that merely begins with this one does
    // not match.
    EXPECT_NE(header.find("\"modalcheck " MODALCHECK_VERSION "\""), std::string::npos) << header;
}

// Waiting on a terminal for the answer, the run says so on standard error, then reads it there.
TEST(CommandLineTerminal, AnswerFromTheTerminalIsAnnounced) {
    TemporaryFile problem("p1", ".mod");
    // Standard output and standard error go to files of their own. What the terminal echoes of the
    // typed answer therefore cannot mix with the texts compared at the end.
    TemporaryFile out(""), err("");
    // Opens the controlling side of a new pseudo-terminal. O_NOCTTY keeps it from becoming the
    // controlling terminal of the test program itself.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // Granting and unlocking have to come before the other side can be opened, in this order.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // ptsname returns a static buffer, so its text is copied at once; the child takes the copy
    // with it through fork.
    const std::string terminal = ptsname(master);
    const pid_t child = fork();
    if (child == 0) {
        // A new session has no controlling terminal, so on Linux the terminal opened next takes
        // that role for the child.
        setsid();
        const int slave = open(terminal.c_str(), O_RDWR);
        const int o = open(out.path().c_str(), O_WRONLY | O_TRUNC);
        const int e = open(err.path().c_str(), O_WRONLY | O_TRUNC);
        // Status 125 tells a failed set-up apart from a failed execl, which gives 126. Either one
        // makes the status check in the parent fail.
        if (slave < 0 || o < 0 || e < 0)
            _exit(125);
        dup2(slave, 0);
        dup2(o, 1);
        dup2(e, 2);
        execl(programPath().c_str(), programPath().c_str(), problem.path().c_str(), nullptr);
        _exit(126);
    }
    // The model ends with a line break, so the control character arrives on an empty line, where
    // the terminal turns it into an end of file rather than passing it on.
    const std::string typed = p1Model + "\x04"; // Ctrl-D at the start of a line: the end
    // The parent need not wait for the child to be ready, as the terminal holds the typed text
    // until it is read.
    ASSERT_EQ(write(master, typed.data(), typed.size()), ssize_t(typed.size()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The controlling side stays open until the child has ended; closing it earlier would hang up
    // the terminal while the answer is being read.
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readWholeFile(out.path()), "OK 1\n");
    // The announcement goes to standard error, so standard output holds nothing but the verdict,
    // as it does with a file or a pipe.
    EXPECT_EQ(readWholeFile(err.path()),
              "modalcheck: reading the answer from the terminal; end it with Ctrl-D\n");
}

} // namespace
