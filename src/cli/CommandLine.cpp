#include "cli/CommandLine.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum LongOnly {
    SOLUTION = 256,
    TIME_LIMIT,
    STATUS,
    FORMAT,
    EXPLAIN,
    DOT,
    STRICT,
    NO_PARSER_LIMIT,
    ATOM_LETTER,
    CHECK_UNSAT,
    THREADS,
};

const option longOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"solution", required_argument, nullptr, SOLUTION},
    {"time-limit", required_argument, nullptr, TIME_LIMIT},
    {"status", no_argument, nullptr, STATUS},
    {"format", required_argument, nullptr, FORMAT},
    {"explain", no_argument, nullptr, EXPLAIN},
    {"dot", required_argument, nullptr, DOT},
    {"strict", no_argument, nullptr, STRICT},
    {"no-parser-limit", no_argument, nullptr, NO_PARSER_LIMIT},
    {"atom-letter", required_argument, nullptr, ATOM_LETTER},
    {"check-unsat", optional_argument, nullptr, CHECK_UNSAT},
    {"threads", required_argument, nullptr, THREADS},
    {nullptr, 0, nullptr, 0},
};

const char* nameOf(char** argv) {
    return argv != nullptr && argv[0] != nullptr ? argv[0] : "modalcheck";
}

constexpr unsigned maximalThreads = 64;

// A whole number of seconds (or of anything), 0 to 2^31 - 1, written in decimal digits only.
bool readSeconds(const char* text, unsigned& seconds) {
    if (text == nullptr || *text == '\0' || std::strspn(text, "0123456789") != std::strlen(text))
        return false;
    errno = 0;
    const unsigned long value = std::strtoul(text, nullptr, 10);
    if (errno != 0 || value > 2147483647ul)
        return false;
    seconds = unsigned(value);
    return true;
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

} // namespace

CommandLine::Request CommandLine::parse(int argc, char** argv, RunOptions& options) {
    options = RunOptions{};
    if (argc < 1 || argv == nullptr)
        return Request::run;
    optind = 0; // a fresh scan, also for a second run in the same process
    opterr = 1; // getopt reports unknown options and missing arguments itself
    Request request = Request::run;
    // Only the first usage error is reported; the scan goes on, so that a --status given after
    // it still sets the status the run ends with.
    bool refused = false;
    auto refuse = [&](const char* format, const char* what) {
        if (!refused)
            reportWrong(argv, format, what);
        refused = true;
        opterr = 0;
    };
    for (;;) {
        // "+": the first argument that is not an option ends the options.
        const int option = getopt_long(argc, argv, "+hV", longOptions, nullptr);
        if (option == -1)
            break;
        switch (option) {
        case 'h':
            if (request == Request::run)
                request = Request::help;
            break;
        case 'V':
            if (request == Request::run)
                request = Request::version;
            break;
        case SOLUTION:
            options.solutionPath = optarg;
            break;
        case TIME_LIMIT:
            if (!readSeconds(optarg, options.timeLimitSeconds))
                refuse("invalid time limit '%s' (a whole number of seconds)", optarg);
            break;
        case STATUS:
            options.exitStatusTellsVerdict = true;
            break;
        case FORMAT:
            if (std::strcmp(optarg, "json") == 0)
                options.json = true;
            else if (std::strcmp(optarg, "text") == 0)
                options.json = false;
            else
                refuse("unknown output format '%s' (text or json)", optarg);
            break;
        case EXPLAIN:
            options.explain = true;
            break;
        case DOT:
            options.dotPath = optarg;
            break;
        case STRICT:
            options.strict = true;
            break;
        case NO_PARSER_LIMIT:
            options.parserLimit = false;
            break;
        case ATOM_LETTER:
            if (std::strlen(optarg) != 1 || (*optarg != 'p' && *optarg != 'v'))
                refuse("invalid atom letter '%s' (p or v)", optarg);
            options.atomLetter = *optarg;
            break;
        case CHECK_UNSAT:
            options.checkUnsat = true;
            if (optarg != nullptr && !readSeconds(optarg, options.checkUnsatSeconds))
                refuse("invalid budget '%s' (a whole number of seconds)", optarg);
            break;
        case THREADS:
            if (!readSeconds(optarg, options.threads) || options.threads < 1 ||
                options.threads > maximalThreads)
                refuse("invalid number of threads '%s' (1 to 64)", optarg);
            break;
        default: // getopt has said what was wrong
            refuse(nullptr, nullptr);
        }
    }
    if (refused)
        return Request::wrong;
    if (optind < argc) {
        options.problemPath = argv[optind];
        options.hasProblem = true;
    }
    return request;
}

void CommandLine::printHelp(const char* invocationName) {
    std::printf(
        "Usage: %s [OPTION]... PROBLEM [< ANSWER]\n"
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
        "Without --status every verdict ends with status 0; see modalcheck(1).\n",
        invocationName);
}

void CommandLine::printVersion() {
    std::printf("modalcheck %s\n", MODALCHECK_VERSION);
}
