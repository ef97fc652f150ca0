// Command lines as users and scripts write them: every option, wrong ones, "--", operands and
// "-", each with exactly what the program prints and the status it ends with.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramCase.h"

namespace {

const std::string p1Model = "s SATISFIABLE\nv 1 1\nv 1 0\n";

// In arguments, "{problem}" stands for a problem file holding "p1" and "{answer}" for a file
// holding p1Model; in the expected texts, "{name}" stands for the program as invoked.
struct CommandLineCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits or underscores, as GoogleTest demands of parameter names.
    std::string name;
    // Leaves out the program itself. A placeholder may stand inside an argument, as in
    // "--batch={answer}", and not just alone.
    std::vector<std::string> arguments;
    // Often chosen to show where the answer came from: where a row names "{answer}" but puts "s
    // UNSATISFIABLE" on standard input, "OK 1" can only come from the file, and the "not checkable
    // yet" line only from standard input.
    Stdin input;
    std::string out;
    // "{answer}" is filled in here too, since a warning can name an extra operand by its path.
    // "{problem}" is not, so an expected message can't use it.
    std::string err;
    // Depends on --status as well as on the outcome. A wrong option ends with 64, but with 2 once
    // --status is given, even after the wrong option. An UNSATISFIABLE answer gives 0 without it
    // and 31 with it, and a directory as the solution gives 6 or 50.
    int status = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing row would be shown as raw bytes instead of by its name.
void PrintTo(const CommandLineCase& row, std::ostream* os) { *os << row.name; }

// Works on its own copy of the text and returns it unchanged if the mark does not occur. The mark
// must not be empty: an empty one is found at every position and the loop would not end.
std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    // The search resumes behind the inserted text, so a replacement that itself holds the mark is
    // not expanded again. In "--batch={answer}" the mark is found at 8; with "/t/a.sol" put in,
    // the next search starts at 8 + 8 = 16, the end of the text.
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// The usage --help prints, with "{name}" for the program as invoked.
std::string helpText() {
    // Runs while the table of cases is being initialised, before main, and again in the help test.
    // Both thus compare with the same file, which must be changed along with the text the program
    // prints.
    return readWholeFile(sourcePath("tests/data/help.txt"));
}

// The first operand is made a std::string because two character pointers can't be added. The macro
// has to be a string literal, as the manual's test joins it to its neighbours at compile time.
const std::string version = std::string("modalcheck ") + MODALCHECK_VERSION + "\n";
// Closes the messages about wrong options and option values. These start with the program as
// invoked, while messages about files and operands start with the fixed word "modalcheck", so the
// two prefixes are not interchangeable in the table.
const std::string tryHelp = "Try '{name} --help' for more information.\n";
// Compared byte for byte, including the blank before the first line break, so its wording may only
// change together with the program's.
const std::string usage = "The checker should be called as follow: \ncat solution | {name} "
                          "problem\nor {name} problem < solution\n";
// For runs that should end without reading standard input, or that take the answer from a file. If
// such a run did turn to standard input, it would fail as the row ClosedStandardInputUnderStatus
// shows, and its expected text would not match.
const Stdin closed{Stdin::Closed, ""};

// Initialised at run time from the strings above, which therefore have to be defined earlier in
// this file: within one source file such objects are built in order of definition. Limits are
// tried on both sides: 2147483647 seconds are taken and 2147483648 refused, 64 threads taken and
// 65 refused. Where two things compete, a row fixes the winner: the first wrong option is the one
// reported, help wins over a version option after it, and the last of two logics counts.
const CommandLineCase cases[] = {
    {"HelpLong", {"--help"}, closed, helpText(), "", 0},
    {"HelpShort", {"-h"}, closed, helpText(), "", 0},
    {"HelpBeforeTheProblem", {"-h", "{problem}"}, text(p1Model), helpText(), "", 0},
    {"HelpAfterTheProblem", {"{problem}", "--help", "other.mod"}, text(p1Model), helpText(), "",
     0},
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
    {"LogicLowerCase", {"--logic=s4", "{problem}"}, text(p1Model), "",
     "{name}: unknown logic 's4' (K, KD, KT, KB, K4, K5, KD45, S4 or S5)\n" + tryHelp, 64},
    {"LogicUnknown", {"--logic=S4.3", "{problem}"}, text(p1Model), "",
     "{name}: unknown logic 'S4.3' (K, KD, KT, KB, K4, K5, KD45, S4 or S5)\n" + tryHelp, 64},
    {"LogicEmpty", {"--logic=", "{problem}"}, text(p1Model), "",
     "{name}: unknown logic '' (K, KD, KT, KB, K4, K5, KD45, S4 or S5)\n" + tryHelp, 64},
    {"LogicMissing", {"--logic"}, closed, "",
     "{name}: option '--logic' requires an argument\n" + tryHelp, 64},
    {"LogicUnknownUnderStatus", {"--status", "--logic=T", "{problem}"}, text(p1Model), "",
     "{name}: unknown logic 'T' (K, KD, KT, KB, K4, K5, KD45, S4 or S5)\n" + tryHelp, 2},
    {"LogicK", {"--logic=K", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"LogicSeparateArgument", {"--logic", "KD", "{problem}"}, text(p1Model),
     "ERROR: the model is not a KD model: it is not serial, w0 has no successor\n"
     "the answer gives w0 its valuation on line 3\n",
     "", 0},
    {"LogicLastWins", {"--logic=KD", "--logic=K", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"FrameClosureWithoutLogic", {"--frame-closure", "{problem}"}, text(p1Model), "OK 1\n", "",
     0},
    {"FrameClosureWithAnArgument", {"--frame-closure=S4", "{problem}"}, text(p1Model), "",
     "{name}: option '--frame-closure' doesn't allow an argument\n" + tryHelp, 64},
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
    {"SolutionFileIsADirectory", {"--solution=" + sourcePath("examples"), "{problem}"},
     text(p1Model), "", "modalcheck: cannot read the solution: Is a directory\n", 6},
    {"SolutionFileIsADirectoryUnderStatus",
     {"--status", "--solution=" + sourcePath("examples"), "{problem}"}, text(p1Model), "",
     "modalcheck: cannot read the solution: Is a directory\n", 50},
    {"SolutionFileUnreadable", {"--solution=/proc/self/mem", "{problem}"}, text(p1Model), "",
     "modalcheck: cannot read the solution: Input/output error\n", 6},
    {"SolutionFileAfterTheProblem", {"{problem}", "--solution={answer}"},
     text("s UNSATISFIABLE\n"), "OK 1\n", "", 0},
    {"StatusAfterTheProblem", {"{problem}", "--status"}, text("s UNSATISFIABLE\n"),
     "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n", "", 31},
    {"OptionsOnBothSidesOfTheProblem", {"--status", "{problem}", "--solution", "{answer}"},
     text("s UNSATISFIABLE\n"), "OK 1\n", "", 0},
    {"WrongOptionAfterTheProblem", {"{problem}", "--stauts"}, text(p1Model), "",
     "{name}: unrecognized option '--stauts'\n" + tryHelp, 64},
    {"SecondOperandIsIgnoredAndNamed", {"{problem}", "{answer}"}, text("s UNSATISFIABLE\n"),
     "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n",
     "modalcheck: extra operand '{answer}' ignored\n", 0},
    {"EveryExtraOperandIsNamed", {"{problem}", "-", "b.sol"}, text(p1Model), "OK 1\n",
     "modalcheck: extra operand '-' ignored\nmodalcheck: extra operand 'b.sol' ignored\n", 0},
    {"OptionAfterDoubleDashIsAnOperand", {"--", "{problem}", "--status"},
     text("s UNSATISFIABLE\n"), "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n",
     "modalcheck: extra operand '--status' ignored\n", 0},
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
    {"RunLimitNotANumber", {"--run-limit=soon", "{problem}"}, text(p1Model), "",
     "{name}: invalid run limit 'soon' (a whole number of seconds)\n" + tryHelp, 64},
    {"RunLimitWithinReach", {"--run-limit=60", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"MemoryLimitNotANumber", {"--memory-limit=1G", "{problem}"}, text(p1Model), "",
     "{name}: invalid memory limit '1G' (a whole number of mebibytes)\n" + tryHelp, 64},
    {"MemoryLimitNone", {"--memory-limit=0", "{problem}"}, text(p1Model), "OK 1\n", "", 0},
    {"JobsNone", {"--jobs=0", "--batch={answer}"}, closed, "",
     "{name}: invalid number of jobs '0' (1 to 1024)\n" + tryHelp, 64},
    {"JobsTooMany", {"--jobs=1025", "--batch={answer}"}, closed, "",
     "{name}: invalid number of jobs '1025' (1 to 1024)\n" + tryHelp, 64},
    {"ShardFromZero", {"--shard=0/4", "--batch={answer}"}, closed, "",
     "{name}: invalid shard '0/4' (I/N, from 1/N to N/N)\n" + tryHelp, 64},
    {"ShardBeyondItsCount", {"--shard=5/4", "--batch={answer}"}, closed, "",
     "{name}: invalid shard '5/4' (I/N, from 1/N to N/N)\n" + tryHelp, 64},
    {"ShardWithoutCount", {"--shard=1", "--batch={answer}"}, closed, "",
     "{name}: invalid shard '1' (I/N, from 1/N to N/N)\n" + tryHelp, 64},
    {"ShardOfNone", {"--shard=1/0", "--batch={answer}"}, closed, "",
     "{name}: invalid shard '1/0' (I/N, from 1/N to N/N)\n" + tryHelp, 64},
    {"BatchWithOneSolution", {"--batch={answer}", "--solution={answer}"}, closed, "",
     "{name}: --solution names one file, and the pairs of a batch name their own\n" + tryHelp,
     64},
    {"BatchWithOneGraph", {"--status", "--batch={answer}", "--dot=g.dot"}, closed, "",
     "{name}: --dot names one file, and the pairs of a batch name their own\n" + tryHelp, 2},
    {"BatchManifestMissing", {"--batch=/nonexistent/pairs.txt"}, closed, "",
     "modalcheck: cannot open the manifest /nonexistent/pairs.txt: No such file or directory\n",
     2},
};

// Needs no state of its own; it only ties the type of the rows to the parameterised test.
class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, PrintsExactlyWhatIsExpected) {
    const CommandLineCase& row = GetParam();
    // Both files are made anew for each row, whether it uses them or not. Their paths are known
    // only now, which is why the table has to write placeholders.
    TemporaryFile problem("p1", ".mod");
    TemporaryFile answer(p1Model, ".sol");
    std::vector<std::string> arguments;
    // Each argument goes through both replacements, so one argument may hold either placeholder,
    // both or none.
    for (const std::string& argument : row.arguments)
        arguments.push_back(
            replaced(replaced(argument, "{problem}", problem.path()), "{answer}", answer.path()));
    // The program repeats the path it was started by in its usage and option messages, so the
    // expected texts need the same path and not a fixed name.
    const std::string name = programPath();
    expectOutcome(runProgram(arguments, row.input), replaced(row.out, "{name}", name),
                  replaced(replaced(row.err, "{name}", name), "{answer}", answer.path()),
                  row.status);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<CommandLineCase>& info) {
                             // Names each test after its row, so that a single case can be picked
                             // with a filter and stays the same when rows are inserted before it.
                             // The default would be the row's index.
                             return info.param.name;
                         });

// Every option --help lists is one the program takes, with an argument of the kind named.
TEST(CommandLineHelp, EveryOptionListedIsTaken) {
    // Holds p1 with the letter "p", which is why the option that takes a LETTER is given "p"
    // below: another letter would make the file unreadable and the status nonzero.
    TemporaryFile problem("p1", ".mod");
    TemporaryFile answer(p1Model, ".sol");
    // The options that draw get a file of their own. Given the answer's path like other FILE
    // options, they would write a graph over the answer, and options tried later would read that.
    TemporaryFile graph("", ".dot");
    // A batch's manifest names the pair; the problem file would be an extra operand.
    TemporaryFile manifest(problem.path() + "\t" + answer.path() + "\n");
    // Maps the word that --help prints for an argument to a value the program accepts. A new word
    // in the help text needs an entry here. The value only has to be taken, not lead to "OK":
    // under S5 this model may well be refused, which still ends with status 0.
    const std::map<std::string, std::string> argumentOf = {
        {"FILE", answer.path()}, {"SECONDS", "5"}, {"FORMAT", "text"}, {"LETTER", "p"},
        {"N", "2"},   {"I/N", "1/1"},  {"MIB", "0"}, {"STEPS", "5"}, {"LOGIC", "S5"}};
    std::istringstream help(helpText());
    std::size_t nbListed = 0;
    for (std::string line; std::getline(help, line);) {
        const std::size_t dashes = line.find("--");
        // A search backwards from position 0 can match only there, so this tests how the line
        // begins: two blanks and a short or long option, or six blanks and a long one.
        const bool listsOption = line.rfind("  -", 0) == 0 || line.rfind("      --", 0) == 0;
        // In "  -h, --help" the long name starts at 6, the furthest place allowed. A "--" further
        // right belongs to the description, and the line is passed over.
        if (!listsOption || dashes == std::string::npos || dashes > 6)
            continue;
        // "--name", "--name=KIND" or "--name[=KIND]"
        std::string option = line.substr(dashes, line.find(' ', dashes) - dashes);
        // Take "--explain[=N]": the "=" is at 10, the name ends before the "[" at 9, and the kind
        // is the 12 - 10 - 1 = 1 character before the "]". Without a "]" the length becomes huge
        // and substr stops at the end, so "--solution=FILE" gives "FILE".
        const std::size_t equals = option.find('=');
        if (equals != std::string::npos) {
            const std::string name = option.substr(0, option.find_first_of("[="));
            const std::string kind = option.substr(equals + 1, option.find(']') - equals - 1);
            // Has to stop the test here, with the help line shown; otherwise the lookup by at()
            // below would throw for an unknown kind.
            ASSERT_EQ(argumentOf.count(kind), 1u) << line;
            const bool drawn = name == "--dot" || name == "--dot-whole";
            option = name + "=" +
                     (drawn ? graph.path() : name == "--batch" ? manifest.path() : argumentOf.at(kind));
        }
        // Counts options without an argument too, since they are run just the same.
        ++nbListed;
        const bool batch = option.rfind("--batch=", 0) == 0;
        // A batch gets its problem and answer from the manifest, so it runs without an operand and
        // with standard input closed. Its summary goes to standard error, where the other options
        // must leave nothing.
        const RunResult result = batch ? runProgram({option}, closed)
                                       : runProgram({option, problem.path()}, text(p1Model));
        EXPECT_EQ(result.err, batch ? "modalcheck: 1 pair: 1 verified\n" : "") << option;
        EXPECT_EQ(result.status, 0) << option;
    }
    // Guards the filter above: if the layout of the help changed and no line were recognised, the
    // loop would pass without having run anything. An option added to the help raises this number.
    EXPECT_EQ(nbListed, 21u);
}

// A run that fits in its memory limit gets its verdict as without the limit.
TEST(CommandLineMemoryLimit, ARunWithinItsLimitIsAsWithoutIt) {
    if (builtWithAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than any such limit";
    if (!testWrapper().empty())
        GTEST_SKIP() << "a wrapper needs address space of its own";
    // The limits are in mebibytes. A small and a large one are tried, and neither may change the
    // verdict, the status or the silence on standard error.
    TemporaryFile problem("p1", ".mod");
    for (const char* limit : {"--memory-limit=64", "--memory-limit=4096"})
        expectOutcome(runProgram({limit, problem.path()}, text(p1Model)), "OK 1\n", "", 0, limit);
}

// The manual is made from its template with the version that --version prints.
TEST(CommandLineVersion, ManualCarriesTheVersion) {
    // Only the first line is read. A manual that is missing or empty makes getline fail, which the
    // assertion reports.
    std::ifstream manual(MODALCHECK_MANUAL);
    std::string header;
    ASSERT_TRUE(std::getline(manual, header));
    // The quotation marks are part of what is sought, so the version has to match as a whole: a
    // longer version that merely starts the same way is not accepted.
    EXPECT_NE(header.find("\"modalcheck " MODALCHECK_VERSION "\""), std::string::npos) << header;
}

// Waiting on a terminal for the answer, the run says so on standard error, then reads it there.
TEST(CommandLineTerminal, AnswerFromTheTerminalIsAnnounced) {
    TemporaryFile problem("p1", ".mod");
    // Standard output and standard error are collected apart, because the announcement must not
    // end up among the lines of the verdict.
    TemporaryFile out(""), err("");
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test program
    // itself. The other end can be opened only after grantpt and unlockpt.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // ptsname returns a buffer that a later call may overwrite, so the name is copied, and before
    // the fork so that the child has it as well.
    const std::string terminal = ptsname(master);
    const pid_t child = fork();
    if (child == 0) {
        // Gives the child a session without a controlling terminal, so that on Linux the terminal
        // opened next becomes its own and not the one the tests were started from.
        setsid();
        const int slave = open(terminal.c_str(), O_RDWR);
        const int o = open(out.path().c_str(), O_WRONLY | O_TRUNC);
        const int e = open(err.path().c_str(), O_WRONLY | O_TRUNC);
        // The child leaves by _exit, with 125 here and 126 if the program can't be started. It
        // must not return into GoogleTest, which would carry on with the tests in a second
        // process.
        if (slave < 0 || o < 0 || e < 0)
            _exit(125);
        // The three descriptors have to be in place before execl, which keeps them open for the
        // program. Descriptor 0 is then a terminal, the condition for the announcement.
        dup2(slave, 0);
        dup2(o, 1);
        dup2(e, 2);
        execl(programPath().c_str(), programPath().c_str(), problem.path().c_str(), nullptr);
        _exit(126);
    }
    const std::string typed = p1Model + "\x04"; // Ctrl-D at the start of a line: the end
    // May run before the program reads: the terminal keeps the typed lines until then, so parent
    // and child need no further signal between them.
    ASSERT_EQ(write(master, typed.data(), typed.size()), ssize_t(typed.size()));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Comes after the wait on purpose. Closing this end earlier would hang up the terminal while
    // the program may still be reading from it.
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readWholeFile(out.path()), "OK 1\n");
    EXPECT_EQ(readWholeFile(err.path()),
              "modalcheck: reading the answer from the terminal; end it with Ctrl-D\n");
}

} // namespace
