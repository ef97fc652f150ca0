#ifndef MODALCHECK_COMMANDLINE_H
#define MODALCHECK_COMMANDLINE_H

#include <string>
#include <vector>

#include "batch/Shard.h"
#include "logic/Logic.h"

// What the command line asks for. Options may come before and after the problem file, as
// getopt_long permutes them, and "--" ends them; the first argument that is not an option is
// the problem file, and any later one is an extra operand, named on standard error and ignored.
struct RunOptions {
    std::string problemPath;
    bool hasProblem = false;
    std::vector<std::string> extraOperands;
    std::string solutionPath; // "-" or empty: standard input
    unsigned timeLimitSeconds = 900; // 0: none
    bool exitStatusTellsVerdict = false; // --status
    bool json = false;                   // --format=json
    bool explain = false;                // --explain[=STEPS]
    unsigned explainSteps = 40;          // 0: no limit
    std::string dotPath;                 // --dot FILE; empty: no graph
    bool dotWhole = false;               // --dot-whole FILE: every world, however many
    bool strict = false;                 // --strict
    bool parserLimit = true;             // --no-parser-limit turns it off
    char atomLetter = 'p';               // --atom-letter=LETTER
    bool checkUnsat = false;             // --check-unsat[=SECONDS]
    unsigned checkUnsatSeconds = 60;
    Logic logic = Logic::K;              // --logic=LOGIC
    bool frameClosure = false;           // --frame-closure
    unsigned threads = 0; // --threads=N; 0: one for each idle processor the run may use, up to 8
    bool batch = false;                  // --batch=FILE
    std::string manifestPath;            // "-": standard input
    unsigned jobs = 0;                   // --jobs=N; 0: one for each processor the batch may use
    Shard shard;                         // --shard=I/N
    unsigned memoryLimitMiB = 0;         // --memory-limit=MIB; 0: none
    unsigned runLimitSeconds = 0;        // --run-limit=SECONDS; 0: none
};

class CommandLine {
  public:
    enum class Request {
        run,     // verify, with the options read
        help,    // print the usage and stop
        version, // print the name and version and stop
        wrong,   // a usage error, already reported on standard error
    };

    // Reads argv into options; error messages name the program as invoked.
    static Request parse(int argc, char** argv, RunOptions& options);
    // Names each extra operand on standard error, as ignored.
    static void nameExtraOperands(const RunOptions& options);

    static void printHelp(const char* invocationName);
    static void printVersion();
};

#endif
