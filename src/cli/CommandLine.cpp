#include "cli/CommandLine.h"

#include <getopt.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/OptionTable.h"
#include "support/ErrorOutput.h"

namespace {

// The column --help starts the options' texts at.
constexpr std::size_t helpColumn = 27;

// An option's value from getopt_long: its short name, or the row's number past any byte.
constexpr int firstLongOnlyValue = 256;

const char* nameOf(char** argv) {
    return argv != nullptr && argv[0] != nullptr ? argv[0] : "modalcheck";
}

// A usage error, GNU style; a null format: getopt has already written the first line.
void reportWrong(char** argv, const char* format, const char* what) {
    if (format != nullptr) {
        std::fprintf(stderr, "%s: ", nameOf(argv));
        std::fprintf(stderr, format, what);
        std::fputc('\n', stderr);
    }
    std::fprintf(stderr, "Try '%s --help' for more information.\n", nameOf(argv));
}

// getopt's table of long options, ended by an empty entry.
using GetoptTable = std::array<option, OptionTable::nbRows + 1>;

GetoptTable getoptTable() {
    GetoptTable table{};
    for (std::size_t i = 0; i < OptionTable::nbRows; ++i) {
        const OptionRow& row = OptionTable::rows[i];
        const int argument = row.argument == OptionRow::none       ? no_argument
                             : row.argument == OptionRow::required ? required_argument
                                                                   : optional_argument;
        const int value = row.shortName != '\0' ? row.shortName : firstLongOnlyValue + int(i);
        table[i] = option{row.name, argument, nullptr, value};
    }
    return table;
}

// "-": every argument that is not an option comes back in its place, as the value 1, so that
// options may follow the problem file whatever POSIXLY_CORRECT says.
std::array<char, OptionTable::nbRows + 2> shortOptions() {
    std::array<char, OptionTable::nbRows + 2> letters{'-'};
    std::size_t nbLetters = 1;
    for (std::size_t i = 0; i < OptionTable::nbRows; ++i)
        if (OptionTable::rows[i].shortName != '\0')
            letters[nbLetters++] = OptionTable::rows[i].shortName;
    return letters;
}

// The row of a value getopt_long returned; null for its '?' (an error it has reported).
const OptionRow* rowOf(int value) {
    if (value >= firstLongOnlyValue &&
        std::size_t(value - firstLongOnlyValue) < OptionTable::nbRows)
        return &OptionTable::rows[value - firstLongOnlyValue];
    for (std::size_t i = 0; i < OptionTable::nbRows; ++i)
        if (OptionTable::rows[i].shortName != '\0' && OptionTable::rows[i].shortName == value)
            return &OptionTable::rows[i];
    return nullptr;
}

// "  -h, --help" or "      --solution=FILE", then the help text from its column on.
std::string helpOf(const OptionRow& row) {
    std::string entry = row.shortName != '\0' ? std::string("  -") + row.shortName + ", --"
                                              : std::string("      --");
    entry += row.name;
    if (row.argument == OptionRow::required)
        entry += std::string("=") + row.argumentName;
    else if (row.argument == OptionRow::optional)
        entry += std::string("[=") + row.argumentName + "]";
    entry += entry.size() < helpColumn ? std::string(helpColumn - entry.size(), ' ')
                                       : "\n" + std::string(helpColumn, ' ');
    for (const char* line = row.help; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        if (line != row.help)
            entry += std::string(helpColumn, ' ');
        entry.append(line, std::size_t(end + 1 - line));
        line = end + 1;
    }
    return entry;
}

// The first operand is the problem file; the rest are extra, and so are all of a batch's,
// whose manifest names the problem files.
void takeOperands(const std::vector<std::string>& operands, RunOptions& options) {
    auto extra = operands.begin();
    if (!options.batch && extra != operands.end()) {
        options.problemPath = *extra++;
        options.hasProblem = true;
    }
    options.extraOperands.assign(extra, operands.end());
}

} // namespace

CommandLine::Request CommandLine::parse(int argc, char** argv, RunOptions& options) {
    options = RunOptions{};
    if (argc < 1 || argv == nullptr)
        return Request::run;
    optind = 0; // a fresh scan, also for a second run in the same process
    opterr = 1; // getopt reports unknown options and missing arguments itself
    const GetoptTable table = getoptTable();
    const auto letters = shortOptions();
    Request request = Request::run;
    // Only the first usage error is reported; the scan goes on, so that a --status given after
    // it still sets the status the run ends with.
    bool refused = false;
    std::vector<std::string> operands;
    for (;;) {
        const int value = getopt_long(argc, argv, letters.data(), table.data(), nullptr);
        if (value == -1)
            break;
        if (value == 1) {
            operands.push_back(optarg);
            continue;
        }
        const OptionRow* row = rowOf(value);
        if (row != nullptr && row->take(optarg, options, request))
            continue;
        if (!refused)
            reportWrong(argv, row != nullptr ? row->refusal : nullptr, optarg);
        refused = true;
        opterr = 0;
    }
    const char* shared = !options.batch                  ? nullptr
                         : !options.solutionPath.empty() ? "--solution"
                         : !options.dotPath.empty()      ? "--dot"
                                                         : nullptr;
    if (shared != nullptr && !refused) {
        reportWrong(argv, "%s names one file, and the pairs of a batch name their own", shared);
        refused = true;
    }
    if (refused)
        return Request::wrong;
    operands.insert(operands.end(), argv + optind, argv + argc); // after "--"
    takeOperands(operands, options);
    return request;
}

void CommandLine::nameExtraOperands(const RunOptions& options) {
    for (const std::string& operand : options.extraOperands)
        ErrorOutput::print("modalcheck: extra operand '%s' ignored\n", operand.c_str());
}

void CommandLine::printHelp(const char* invocationName) {
    std::printf("Usage: %s [OPTION]... PROBLEM [< ANSWER]\n"
                "  or:  %s [OPTION]... --batch=FILE\n"
                "Checks a modal-logic solver's answer, read from standard input, against the "
                "formula\n"
                "of the problem file PROBLEM, and prints one verdict; with --batch, every pair of\n"
                "problem and answer files the manifest lists, one JSON line each.\n"
                "\n",
                invocationName, invocationName);
    for (std::size_t i = 0; i < OptionTable::nbRows; ++i)
        std::fputs(helpOf(OptionTable::rows[i]).c_str(), stdout);
    std::fputs(
        "\n"
        "Options may come before or after PROBLEM; \"--\" ends them; further operands are\n"
        "ignored.\n"
        "Exit statuses with --status:\n"
        "  0 verified (OK), 10 model incorrect, 15 malformed answer (--strict),\n"
        "  12 not a model of the logic (--logic),\n"
        "  1 unsatisfiability confirmed, 11 refuted, 21 undecided (--check-unsat),\n"
        "  31 unsatisfiability claimed but not checked,\n"
        "  20 unknown (time limit included), 30 not checkable (no model can settle it),\n"
        "  32 no answer (empty, no status line, s UNKNOWN),\n"
        "  40 defective problem file, 50 resource error (out of memory, output not written),\n"
        "  2 usage error (the command line, or no answer to read).\n"
        "Without --status every verdict ends with status 0; see modalcheck(1).\n"
        "A batch ends with 0 when every pair was checked, 1 otherwise; its lines name\n"
        "each pair's class, 41 for a manifest line that names no pair, 51 for a crash.\n",
        stdout);
}

void CommandLine::printVersion() {
    std::printf("modalcheck %s\n", MODALCHECK_VERSION);
}
