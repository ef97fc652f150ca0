#ifndef MODALCHECK_COMMANDLINE_H
#define MODALCHECK_COMMANDLINE_H

#include <string>

#include "logic/Logic.h"

// What the command line asks for. Options come before the problem file; the first argument
// that is not an option (or the one after "--") is the problem file, and any later argument is
// ignored, as scripts may pass the answer file there.
struct RunOptions {
    std::string problemPath;
    bool hasProblem = false;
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

    static void printHelp(const char* invocationName);
    static void printVersion();
};

#endif
