#include "cli/Verifier.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "explain/Explanation.h"
#include "Formula.h"
#include "formula/FormulaDepth.h"
#include "cli/JsonReport.h"
#include "Kripke.h"
#include "formula/NodeArena.h"
#include "formula/ProblemReading.h"
#include "cli/Report.h"
#include "answer/StrictSolutionCheck.h"
#include "Term.h"
#include "cli/TimeLimit.h"
#include "decide/UnsatCheck.h"
#include "cli/VerdictClass.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

// Statuses of the default mode that are not verdicts (a verdict ends with 0).
constexpr int outOfMemoryStatus = 4;
constexpr int unwrittenStatus = 5;
constexpr int wrongOptionStatus = 64;

// How a run ended: its class, and the status it ends with without --status.
struct Ending {
    VerdictClass verdict;
    int status;
};

enum class Phase { formula, solution, evaluation, decision };

// The state a previous run in the same process may have left behind.
void forgetEarlierRuns() {
    Formula::instance->forgetRoot();
    NodeArena::reset();
    Term::nodeReason = nullptr;
    Term::worldReason = 0;
    Term::code = CODE_NONE;
    yyrestart();
    Report::collect(nullptr, nullptr);
    std::clearerr(stdout);
}

VerdictClass printVerdict(int result, const Kripke& model) {
    if (result == CHECK_TRUE) {
        Report::verdict("OK %u\n", model.nbWorlds);
        return VerdictClass::verified;
    }
    if (result == CHECK_FALSE) {
        Report::verdict("ERROR: model is incorrect\n%s\n", Term::getReasonUnchecked().c_str());
        return VerdictClass::incorrect;
    }
    Report::verdict("UNKNOWN: %s\n", Term::getReasonUnchecked().c_str());
    return VerdictClass::unknown;
}

// Fails with a message when the tree is too deep for the recursive passes.
std::optional<Ending> refuseTooDeep(const Term* root) {
    const std::size_t maximalLevels = FormulaDepth::maximalLevels();
    if (FormulaDepth::measure(root, maximalLevels) <= maximalLevels)
        return std::nullopt;
    std::fprintf(stderr,
                 "modalcheck: the formula is nested more than %zu levels deep; "
                 "it cannot be checked\n",
                 maximalLevels);
    return Ending{VerdictClass::defectiveProblem, 3};
}

// Reads, normalises and annotates the formula; an ending when the run must end there.
// problemDefective tells whether the parser reported an error on the way. When unsatCheck is
// given, it is made ready for a formula read whole, from the tree as the parser built it.
std::optional<Ending> readFormula(const char* path, bool& problemDefective,
                                  Explanation& explanation,
                                  std::optional<UnsatCheck>* unsatCheck) {
    yyin = std::fopen(path, "r");
    if (yyin == nullptr) {
        std::fprintf(stderr, "Problem with opening the formula file\nVerify the path of %s", path);
        return Ending{VerdictClass::defectiveProblem, 1};
    }
    const int parsed = yyparse();
    std::fclose(yyin);
    yyin = nullptr;
    explanation.afterParsing(parsed, Formula::instance->root);
    if (parsed == 3)
        return Ending{VerdictClass::defectiveProblem, scannerExitStatus};
    problemDefective = parsed != 0;

    Formula* formula = Formula::instance;
    if (std::optional<Ending> refused = refuseTooDeep(formula->root))
        return refused;
    if (unsatCheck != nullptr && !problemDefective && formula->root != nullptr)
        unsatCheck->emplace(formula->root);
    formula->simplify();
    if (std::optional<Ending> refused = refuseTooDeep(formula->root))
        return refused;
    unsigned chainCounter = 0;
    if (formula->root != nullptr)
        formula->root->propagateInfoAboutModalChains(chainCounter);
    return std::nullopt;
}

// The descriptor the answer is read from; -1 when it cannot be had (already reported, for a
// named file).
bool namesSolutionFile(const RunOptions& options) {
    return !options.solutionPath.empty() && options.solutionPath != "-";
}

int openSolution(const RunOptions& options, int standardInput) {
    if (!namesSolutionFile(options)) {
        if (standardInput >= 0 && isatty(standardInput))
            std::fputs("modalcheck: reading the answer from the terminal; end it with Ctrl-D\n",
                       stderr);
        return standardInput;
    }
    const int fd = open(options.solutionPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        std::fprintf(stderr, "modalcheck: cannot open the solution file %s: %s\n",
                     options.solutionPath.c_str(), std::strerror(errno));
    return fd;
}

VerdictClass verdictOf(Kripke::Outcome outcome) {
    if (outcome == Kripke::Outcome::unavailable)
        return VerdictClass::usage;
    if (outcome == Kripke::Outcome::refused)
        return VerdictClass::malformedSolution;
    return VerdictClass::notCheckable;
}

std::string outOfMemoryPlace(Phase phase, const Kripke& model) {
    switch (phase) {
    case Phase::formula:
        return "while reading the formula";
    case Phase::evaluation:
        return "while evaluating the formula";
    case Phase::decision:
        return "while deciding the formula";
    case Phase::solution:
        break;
    }
    if (model.nbWorlds == 0)
        return "while reading the solution";
    if (model.nbValuationLines < model.nbWorlds)
        return "while reading the solution (world " + std::to_string(model.nbValuationLines) +
               " of " + std::to_string(model.nbWorlds) + ")";
    return "while reading the solution (edge line " + std::to_string(model.nbEdgeLines + 1) + ")";
}

// What the run prints and ends with should the time limit be reached.
void prepareTimeLimit(const RunOptions& options, VerdictClass verdict, const Kripke& model,
                      JsonReport* json) {
    const bool byClass = options.exitStatusTellsVerdict;
    const int status = byClass ? statusOf(verdict) : 0;
    std::string text = "UNKNOWN: VERIFIER EXCEEDED TIME LIMIT (" +
                       std::to_string(options.timeLimitSeconds) + " s)\n";
    if (json != nullptr) {
        json->setEnding(verdict, status);
        text = json->timeLimitText(model, text, options.timeLimitSeconds);
    }
    TimeLimit::prepare(std::move(text), status,
                       byClass ? statusOf(VerdictClass::resourceError) : unwrittenStatus);
}

// How the problem file is read: the atom letter, the parser's stack limit, the spans.
ProblemReading readingOf(const RunOptions& options, Explanation& explanation) {
    ProblemReading reading;
    reading.atomLetter = options.atomLetter;
    reading.parserLimit = options.parserLimit;
    reading.spans = explanation.spans();
    return reading;
}

// Under --strict, the first defect of a refused solution is the verdict.
void reportMalformed(const Kripke& model, const StrictSolutionCheck& strictCheck) {
    if (model.outcome == Kripke::Outcome::refused && strictCheck.defect())
        Report::verdict("%s", strictCheck.verdictLine().c_str());
}

// The witness and the graph after the verdict, within what is left of the time limit; false
// when the graph could not be written.
bool explainVerdict(const RunOptions& options, const Ending& ending, Explanation& explanation,
                    int result, const Kripke& model) {
    const bool byClass = options.exitStatusTellsVerdict;
    std::fflush(stdout); // the verdict stands whatever happens to the witness
    TimeLimit::prepare("c the witness was cut short: the time limit was reached\n",
                       byClass ? statusOf(ending.verdict) : ending.status,
                       byClass ? statusOf(VerdictClass::resourceError) : unwrittenStatus);
    return explanation.afterVerdict(result, model, Formula::instance->root);
}

// The answer's claim that the formula is unsatisfiable, decided within the time limit.
Ending checkUnsatisfiability(UnsatCheck& check, const RunOptions& options,
                             const Verifier::Options& environment, const Kripke& model,
                             JsonReport* json, Phase& phase) {
    phase = Phase::decision;
    prepareTimeLimit(options, VerdictClass::unsatUndecided, model, json);
    if (environment.armTimeLimit)
        TimeLimit::arm(options.timeLimitSeconds);
    const unsigned timeLimit = environment.armTimeLimit ? options.timeLimitSeconds : 0;
    return Ending{check.run(options.checkUnsatSeconds, timeLimit), 0};
}

// The formula against the solution, once the command line is known.
Ending verify(const RunOptions& options, const Verifier::Options& environment, Kripke& model,
              Phase& phase, JsonReport* json) {
    bool problemDefective = false;
    phase = Phase::formula;
    Explanation explanation(options.explain, options.dotPath, options.problemPath);
    ProblemReading reading = readingOf(options, explanation);
    ProblemReading::use(&reading);
    struct Restore {
        ~Restore() { ProblemReading::use(nullptr); }
    } restore;
    std::optional<UnsatCheck> unsatCheck;
    if (std::optional<Ending> ended =
            readFormula(options.problemPath.c_str(), problemDefective, explanation,
                        options.checkUnsat ? &unsatCheck : nullptr))
        return *ended;

    phase = Phase::solution;
    const bool fromFile = namesSolutionFile(options);
    const int fd = openSolution(options, environment.solutionFd);
    if (fromFile && fd < 0)
        return Ending{VerdictClass::usage, -2};
    StrictSolutionCheck strictCheck;
    if (options.strict)
        model.lineObserver = &strictCheck;
    model.lineObserver = explanation.observer(model.lineObserver);
    model.reportsUnsatisfiable = !unsatCheck;
    model.nbReadingThreads = options.threads;
    const std::optional<int> rejected = model.parseSolutionFile(fd);
    model.lineObserver = nullptr;
    if (fromFile)
        close(fd);
    if (rejected && model.outcome == Kripke::Outcome::unsatisfiable && unsatCheck)
        return checkUnsatisfiability(*unsatCheck, options, environment, model, json, phase);
    reportMalformed(model, strictCheck);
    if (rejected)
        return Ending{problemDefective ? VerdictClass::defectiveProblem
                                       : verdictOf(model.outcome),
                      *rejected};

    phase = Phase::evaluation;
    if (problemDefective || json != nullptr)
        prepareTimeLimit(options,
                         problemDefective ? VerdictClass::defectiveProblem : VerdictClass::unknown,
                         model, json);
    if (environment.armTimeLimit)
        TimeLimit::arm(options.timeLimitSeconds);
    const int result = Formula::instance->checkFormula(model);
    const VerdictClass verdict = printVerdict(result, model);
    if (json != nullptr)
        json->noteEvaluation(result);
    const Ending ending{problemDefective ? VerdictClass::defectiveProblem : verdict, 0};
    if (explanation.wanted() && !explainVerdict(options, ending, explanation, result, model))
        return Ending{VerdictClass::resourceError, unwrittenStatus};
    return ending;
}

// Everything written must have reached standard output, or the run has failed.
int finish(const Ending& ending, bool exitStatusTellsVerdict) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "modalcheck: the output could not be written: %s\n",
                     std::strerror(errno));
        return exitStatusTellsVerdict ? statusOf(VerdictClass::resourceError) : unwrittenStatus;
    }
    return exitStatusTellsVerdict ? statusOf(ending.verdict) : ending.status;
}

// Writes the run's one JSON object; an ending of its own when there is no memory for it.
Ending writeJson(JsonReport& json, const Ending& ending, bool exitStatusTellsVerdict,
                 const Kripke& model) {
    TimeLimit::disarm(); // the object is written whole, or the time limit's object instead
    json.setEnding(ending.verdict,
                   exitStatusTellsVerdict ? statusOf(ending.verdict) : ending.status);
    try {
        const std::string text = json.text(model);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return ending;
    } catch (const std::bad_alloc&) {
        std::fputs("modalcheck: out of memory while writing the report\n", stderr);
        return Ending{VerdictClass::resourceError, outOfMemoryStatus};
    }
}

} // namespace

int Verifier::run(int argc, char** argv, const Options& environment) {
    forgetEarlierRuns();
    const char* name = argc > 0 && argv[0] != nullptr ? argv[0] : "modalcheck";
    RunOptions options;
    switch (CommandLine::parse(argc, argv, options)) {
    case CommandLine::Request::wrong:
        return options.exitStatusTellsVerdict ? statusOf(VerdictClass::usage) : wrongOptionStatus;
    case CommandLine::Request::help:
        CommandLine::printHelp(name);
        return finish(Ending{VerdictClass::verified, 0}, false);
    case CommandLine::Request::version:
        CommandLine::printVersion();
        return finish(Ending{VerdictClass::verified, 0}, false);
    case CommandLine::Request::run:
        break;
    }
    if (!options.hasProblem) {
        std::fprintf(stderr,
                     "The checker should be called as follow: \ncat solution | %s problem\n"
                     "or %s problem < solution\n",
                     name, name);
        return options.exitStatusTellsVerdict ? statusOf(VerdictClass::usage) : -1;
    }

    Kripke model;
    std::optional<JsonReport> json;
    if (options.json) {
        json.emplace();
        json->collectOutput();
    }
    Phase phase = Phase::formula;
    Ending ending{VerdictClass::usage, 0};
    try {
        prepareTimeLimit(options, VerdictClass::unknown, model, json ? &*json : nullptr);
        ending = verify(options, environment, model, phase, json ? &*json : nullptr);
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fprintf(stderr, "modalcheck: out of memory %s\n",
                     outOfMemoryPlace(phase, model).c_str());
        ending = Ending{VerdictClass::resourceError, outOfMemoryStatus};
    }
    if (json)
        ending = writeJson(*json, ending, options.exitStatusTellsVerdict, model);
    return finish(ending, options.exitStatusTellsVerdict);
}
