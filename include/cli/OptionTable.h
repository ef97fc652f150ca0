#ifndef MODALCHECK_OPTIONTABLE_H
#define MODALCHECK_OPTIONTABLE_H

#include <cstddef>

#include "cli/CommandLine.h"

// One option of the command line.
struct OptionRow {
    enum Argument { none, required, optional };

    const char* name; // the long name, without "--"
    char shortName;   // '\0': none
    Argument argument;
    const char* argumentName; // as --help writes it ("FILE"); null without an argument
    const char* help;         // its lines in --help, each ended by a line feed
    // Takes the option, with its argument (null when an optional one is left out), into what
    // the command line asks for; false when the argument is refused.
    bool (*take)(const char* argument, RunOptions& options, CommandLine::Request& request);
    const char* refusal; // the usage error for a refused argument, %s standing for it
};

// The options, one row each, in the order --help lists them. getopt's table, the reading of
// each option and --help are made from the rows; the lists of the manual and of the README are
// held to them by a test.
struct OptionTable {
    static constexpr std::size_t nbRows = 21;
    static const OptionRow rows[nbRows];
};

#endif
