/*
 * Defines the command line's options as one table: each row couples the option's names, kind of
 * argument and help text with a setter and the message for a refused argument. A setter gets the
 * argument, the options and the request, writes what it is responsible for and returns false to
 * refuse the argument. Simple setters are templates bound to a field at compile time; the others
 * are lambdas that capture nothing. Since they write into the same RunOptions, a later --format or
 * --logic replaces an earlier one, while --help and --version keep the first request.
 */
#include "cli/OptionTable.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Request = CommandLine::Request;

// The messages of --threads and --jobs spell these bounds out, so number and message must change
// together.
constexpr unsigned maximalThreads = 64;
constexpr unsigned maximalJobs = 1024;

// A whole number of seconds (or of anything), 0 to 2^31 - 1, written in decimal digits only.
bool readSeconds(const char* text, unsigned& seconds) {
    // strtoul alone would accept leading blanks and a sign, and would wrap -1 to a huge number, so
    // the digits are checked first.
    if (text == nullptr || *text == '\0' || std::strspn(text, "0123456789") != std::strlen(text))
        return false;
    // strtoul sets errno on overflow but does not clear it, so an old error would refuse a good
    // number.
    errno = 0;
    const unsigned long value = std::strtoul(text, nullptr, 10);
    if (errno != 0 || value > 2147483647ul)
        return false;
    // Written only on success: a refused 2147483648 leaves the earlier value in place.
    seconds = unsigned(value);
    return true;
}

// An option without an argument that sets one of the options.
template <bool RunOptions::*field, bool value = true>
bool flag(const char*, RunOptions& options, Request&) {
    // The field is a template argument, so each instantiation is a plain function that fits the
    // table; --no-parser-limit uses it with value false.
    options.*field = value;
    return true;
}

// An option whose argument is a path.
template <std::string RunOptions::*field>
bool path(const char* argument, RunOptions& options, Request&) {
    // The argument is assigned without a null test, so a row using this setter must require one.
    options.*field = argument;
    return true;
}

// --dot and --dot-whole: the file of the graph, and what it draws; the last given counts.
template <bool whole>
bool graph(const char* argument, RunOptions& options, Request&) {
    // Both options write both fields, so a path is not left paired with the other option's choice.
    options.dotPath = argument;
    options.dotWhole = whole;
    return true;
}

// The first of --help and --version wins.
bool ask(Request& request, Request asked) {
    // Once the request is no longer run it stays: --version followed by --help still asks for the
    // version.
    if (request == Request::run)
        request = asked;
    return true;
}

} // namespace

// The fields are, in order, long name, short letter or a zero character, argument kind, argument
// name for the help, help text, setter and message. The message holds one %s for the refused
// argument, and is null where the setter cannot fail.
const OptionRow OptionTable::rows[nbRows] = {
    {"help", 'h', OptionRow::none, nullptr, "print this help and stop\n",
     [](const char*, RunOptions&, Request& request) { return ask(request, Request::help); },
     nullptr},
    {"version", 'V', OptionRow::none, nullptr, "print the name and version and stop\n",
     [](const char*, RunOptions&, Request& request) { return ask(request, Request::version); },
     nullptr},
    {"solution", '\0', OptionRow::required, "FILE",
     "read the answer from FILE instead (- is standard input)\n", path<&RunOptions::solutionPath>,
     nullptr},
    {"time-limit", '\0', OptionRow::required, "SECONDS",
     "limit the evaluation to SECONDS of real time\n"
     "(default 900; 0 for no limit)\n",
     [](const char* argument, RunOptions& options, Request&) {
         return readSeconds(argument, options.timeLimitSeconds);
     },
     "invalid time limit '%s' (a whole number of seconds)"},
    {"run-limit", '\0', OptionRow::required, "SECONDS",
     "limit the whole run, reading included, to SECONDS of\n"
     "real time (default 0: none); in a batch, each pair's\n",
     [](const char* argument, RunOptions& options, Request&) {
         return readSeconds(argument, options.runLimitSeconds);
     },
     "invalid run limit '%s' (a whole number of seconds)"},
    {"memory-limit", '\0', OptionRow::required, "MIB",
     "limit the run's address space to MIB mebibytes\n"
     "(default 0: none); in a batch, each pair's\n",
     [](const char* argument, RunOptions& options, Request&) {
         return readSeconds(argument, options.memoryLimitMiB);
     },
     "invalid memory limit '%s' (a whole number of mebibytes)"},
    {"status", '\0', OptionRow::none, nullptr, "let the exit status tell the kind of verdict\n",
     flag<&RunOptions::exitStatusTellsVerdict>, nullptr},
    {"format", '\0', OptionRow::required, "FORMAT",
     "text (the default), or json: one JSON object instead\n",
     [](const char* argument, RunOptions& options, Request&) {
         const bool json = std::strcmp(argument, "json") == 0;
         if (!json && std::strcmp(argument, "text") != 0)
             return false;
         // Assigned in both cases, so --format text after --format json turns JSON off again.
         options.json = json;
         return true;
     },
     "unknown output format '%s' (text or json)"},
    {"strict", '\0', OptionRow::none, nullptr,
     "refuse an answer that is not exactly in the answer format,\n"
     "naming the line and column of its first defect\n",
     flag<&RunOptions::strict>, nullptr},
    {"no-parser-limit", '\0', OptionRow::none, nullptr,
     "let the formula hold any number of pending symbols\n"
     "(by default at most 9999)\n",
     flag<&RunOptions::parserLimit, false>, nullptr},
    {"atom-letter", '\0', OptionRow::required, "LETTER",
     "the letter atoms are written with: p (the default) or v\n",
     [](const char* argument, RunOptions& options, Request&) {
         // The length test refuses an empty argument as well as longer ones such as pq.
         if (std::strlen(argument) != 1 || (*argument != 'p' && *argument != 'v'))
             return false;
         options.atomLetter = *argument;
         return true;
     },
     "invalid atom letter '%s' (p or v)"},
    {"explain", '\0', OptionRow::optional, "STEPS",
     "after a false or unknown verdict, show why in comment\n"
     "lines, in about STEPS lines (default 40; 0: no limit);\n"
     "locate errors in the problem file\n",
     [](const char* argument, RunOptions& options, Request&) {
         // Explaining is switched on before the argument is looked at, so a bare --explain, which
         // passes null, keeps the step count already in the options.
         options.explain = true;
         return argument == nullptr || readSeconds(argument, options.explainSteps);
     },
     "invalid number of steps '%s' (a whole number; 0: no limit)"},
    {"dot", '\0', OptionRow::required, "FILE",
     "write the model to FILE as a Graphviz graph, the\n"
     "witness of a false or unknown verdict in red; a large\n"
     "model only around the witness\n",
     graph<false>, nullptr},
    {"dot-whole", '\0', OptionRow::required, "FILE", "the same, with every world of the model\n",
     graph<true>, nullptr},
    {"check-unsat", '\0', OptionRow::optional, "SECONDS",
     "decide the formula of an answer that claims it\n"
     "unsatisfiable, within SECONDS (default 60; 0: no budget)\n",
     [](const char* argument, RunOptions& options, Request&) {
         // Here too null keeps the budget already set, while an explicit 0 is stored and means no
         // budget.
         options.checkUnsat = true;
         return argument == nullptr || readSeconds(argument, options.checkUnsatSeconds);
     },
     "invalid budget '%s' (a whole number of seconds)"},
    {"logic", '\0', OptionRow::required, "LOGIC",
     "check the model, and decide with --check-unsat, in\n"
     "LOGIC: K (the default), KD, KT, KB, K4, K5, KD45, S4, S5\n",
     [](const char* argument, RunOptions& options, Request&) {
         const std::optional<Logic> logic = logicNamed(argument);
         // An unknown name leaves the logic as it was.
         if (logic)
             options.logic = *logic;
         return logic.has_value();
     },
     "unknown logic '%s' (K, KD, KT, KB, K4, K5, KD45, S4 or S5)"},
    {"frame-closure", '\0', OptionRow::none, nullptr,
     "with --logic, evaluate on the smallest relation that\n"
     "holds the model's edges and meets the logic's conditions\n",
     flag<&RunOptions::frameClosure>, nullptr},
    {"threads", '\0', OptionRow::required, "N",
     "read a long answer on at most N threads (default: one\n"
     "for each idle processor the run may use, up to 8)\n",
     [](const char* argument, RunOptions& options, Request&) {
         // The range test reads the field just stored: 65 is a valid whole number but above
         // maximalThreads, so the setter returns false.
         return readSeconds(argument, options.threads) && options.threads >= 1 &&
                options.threads <= maximalThreads;
     },
     "invalid number of threads '%s' (1 to 64)"},
    {"batch", '\0', OptionRow::required, "FILE",
     "verify every pair of problem and answer files that the\n"
     "manifest FILE lists (- is standard input), one JSON line each\n",
     [](const char* argument, RunOptions& options, Request&) {
         options.batch = true;
         options.manifestPath = argument;
         return true;
     },
     nullptr},
    {"jobs", '\0', OptionRow::required, "N",
     "with --batch, verify N pairs at a time (default: one\n"
     "for each processor the batch may use)\n",
     [](const char* argument, RunOptions& options, Request&) {
         // The reader accepts zero, so the lower bound is tested here: 0 and 1025 are both
         // refused.
         return readSeconds(argument, options.jobs) && options.jobs >= 1 &&
                options.jobs <= maximalJobs;
     },
     "invalid number of jobs '%s' (1 to 1024)"},
    {"shard", '\0', OptionRow::required, "I/N",
     "with --batch, verify the I-th of N slices of the pairs:\n"
     "those at positions I, I+N, I+2N, ... of the manifest\n",
     [](const char* argument, RunOptions& options, Request&) {
         const std::optional<Shard> shard = Shard::read(argument);
         // By the help text, 2/3 stands for positions 2, 5, 8 and so on; an argument that gives no
         // shard leaves the option unchanged.
         if (shard)
             options.shard = *shard;
         return shard.has_value();
     },
     "invalid shard '%s' (I/N, from 1/N to N/N)"},
};

static_assert(sizeof OptionTable::rows / sizeof OptionTable::rows[0] == OptionTable::nbRows &&
                  OptionTable::nbRows > 0,
              "every row of the table is given");
