#include "cli/Run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "Formula.h"
#include "Term.h"
#include "cli/JsonRenderer.h"
#include "cli/TextRenderer.h"
#include "cli/TimeLimit.h"
#include "formula/FormulaDepth.h"
#include "formula/NodeArena.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

// Statuses of the default mode that are not verdicts (a verdict ends with 0).
constexpr int outOfMemoryStatus = 4;
constexpr int unwrittenStatus = 5;

// Fails with a message when the tree is too deep for the recursive passes.
bool isTooDeep(const Term* root) {
    const std::size_t maximalLevels = FormulaDepth::maximalLevels();
    if (FormulaDepth::measure(root, maximalLevels) <= maximalLevels)
        return false;
    std::fprintf(stderr,
                 "modalcheck: the formula is nested more than %zu levels deep; "
                 "it cannot be checked\n",
                 maximalLevels);
    return true;
}

bool namesSolutionFile(const RunOptions& options) {
    return !options.solutionPath.empty() && options.solutionPath != "-";
}

// The descriptor the answer is read from; -1 when it cannot be had (already reported, for a
// named file).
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
    if (outcome == Kripke::Outcome::unreadable)
        return VerdictClass::resourceError;
    return VerdictClass::notCheckable;
}

VerdictClass verdictOf(int result) {
    if (result == CHECK_TRUE)
        return VerdictClass::verified;
    return result == CHECK_FALSE ? VerdictClass::incorrect : VerdictClass::unknown;
}

// The verdict lines of an evaluation; the explanation is built for a result other than true.
std::string verdictText(int result, const Kripke& model) {
    if (result == CHECK_TRUE)
        return "OK " + std::to_string(model.nbWorlds) + "\n";
    if (result == CHECK_FALSE)
        return "ERROR: model is incorrect\n" + Term::getReasonUnchecked() + "\n";
    return "UNKNOWN: " + Term::getReasonUnchecked() + "\n";
}

} // namespace

Run::Run(const RunOptions& options, const Verifier::Options& environment)
    : options(options), environment(environment), start(std::chrono::steady_clock::now()),
      limitLine(TimeLimit::line(options.timeLimitSeconds)),
      explanation(options.explain, options.dotPath, options.problemPath) {
    // The holder's tree, with the arena it lives in, the failure record and the scanner may
    // hold what an earlier run in the process left.
    Formula::instance->forgetRoot();
    NodeArena::reset();
    Term::nodeReason = nullptr;
    Term::worldReason = 0;
    Term::code = CODE_NONE;
    yyrestart();
    reading.atomLetter = options.atomLetter;
    reading.parserLimit = options.parserLimit;
    reading.spans = explanation.spans();
    reading.messages = options.json ? &verdict.messages : nullptr;
    ProblemReading::use(&reading);
}

Run::~Run() {
    ProblemReading::use(nullptr);
}

const Verdict& Run::verify() {
    try {
        armedAfter = elapsed();
        prepareLimitReached(VerdictClass::unknown); // for an alarm sent meanwhile
        if (readFormula() && readSolution())
            evaluate();
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fprintf(stderr, "modalcheck: out of memory %s\n", outOfMemoryPlace().c_str());
        end(VerdictClass::resourceError, outOfMemoryStatus);
    }
    verdict.counts = counts();
    verdict.seconds = elapsed();
    if (options.json)
        writeJson();
    if (!outputWritten(outputError))
        end(VerdictClass::resourceError, unwrittenStatus);
    reach(Verifier::Moment::outputWritten);
    TimeLimit::disarm();
    return verdict;
}

bool Run::outputWritten(int error) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "modalcheck: the output could not be written: %s\n",
                 std::strerror(error != 0 ? error : errno));
    return false;
}

// Reads, normalises and annotates the formula; when --check-unsat is given, the check is made
// ready for a formula read whole, from the tree as the parser built it.
bool Run::readFormula() {
    phase = Phase::formula;
    const char* path = options.problemPath.c_str();
    yyin = std::fopen(path, "r");
    if (yyin == nullptr) {
        std::fprintf(stderr, "Problem with opening the formula file\nVerify the path of %s", path);
        end(VerdictClass::defectiveProblem, 1);
        return false;
    }
    const int parsed = yyparse();
    std::fclose(yyin);
    yyin = nullptr;
    explanation.afterParsing(parsed, Formula::instance->root);
    if (parsed == 3) {
        end(VerdictClass::defectiveProblem, scannerExitStatus);
        return false;
    }
    problemDefective = parsed != 0;

    Formula* formula = Formula::instance;
    if (isTooDeep(formula->root)) {
        end(VerdictClass::defectiveProblem, 3);
        return false;
    }
    if (options.checkUnsat && !problemDefective && formula->root != nullptr)
        unsatCheck.emplace(formula->root);
    formula->simplify();
    if (isTooDeep(formula->root)) {
        end(VerdictClass::defectiveProblem, 3);
        return false;
    }
    unsigned chainCounter = 0;
    if (formula->root != nullptr)
        formula->root->propagateInfoAboutModalChains(chainCounter);
    return true;
}

bool Run::readSolution() {
    phase = Phase::solution;
    const bool fromFile = namesSolutionFile(options);
    const int fd = openSolution(options, environment.solutionFd);
    if (fromFile && fd < 0) {
        end(VerdictClass::usage, -2);
        return false;
    }
    if (options.strict)
        model.lineObserver = &strictCheck;
    model.lineObserver = explanation.observer(model.lineObserver);
    model.reportsUnsatisfiable = !unsatCheck;
    model.nbReadingThreads = options.threads;
    model.readerKernel = *readerKernelOfEnvironment(); // Verifier::run refuses any other value
    const std::optional<int> rejected = model.parseSolutionFile(fd);
    model.lineObserver = nullptr;
    if (fromFile)
        close(fd);
    if (!rejected)
        return true;
    if (model.outcome == Kripke::Outcome::unsatisfiable && unsatCheck) {
        decide();
        return false;
    }
    // Under --strict, the first defect of a refused answer is the verdict.
    const bool malformed = model.outcome == Kripke::Outcome::refused && strictCheck.defect();
    verdict.text = malformed ? strictCheck.verdictLine() : model.reportedLine;
    // An answer that could not be read is no outcome of the problem's.
    end(problemDefective && model.outcome != Kripke::Outcome::unreadable
            ? VerdictClass::defectiveProblem
            : verdictOf(model.outcome),
        *rejected);
    publish();
    return false;
}

// The answer's claim that the formula is unsatisfiable, decided within the time limit.
void Run::decide() {
    phase = Phase::decision;
    armTimeLimit(VerdictClass::unsatUndecided);
    const unsigned timeLimit = environment.armTimeLimit ? options.timeLimitSeconds : 0;
    UnsatCheck::Decision decision = unsatCheck->run(options.checkUnsatSeconds, timeLimit);
    verdict.text = std::move(decision.line);
    verdict.model = std::move(decision.model);
    end(decision.verdictClass, 0);
    publish();
}

void Run::evaluate() {
    phase = Phase::evaluation;
    armTimeLimit(problemDefective ? VerdictClass::defectiveProblem : VerdictClass::unknown);
    const int result = Formula::instance->checkFormula(model);
    verdict.text = verdictText(result, model);
    if (result != CHECK_TRUE)
        verdict.failure = Verdict::Failure{Term::code, Term::worldReason, Term::nodeReason};
    end(problemDefective ? VerdictClass::defectiveProblem : verdictOf(result), 0);
    publish(); // the verdict stands whatever happens to the witness
    reach(Verifier::Moment::verdictDecided);
    if (explanation.wanted())
        explain(result);
}

// The witness and the graph after the verdict, within what is left of the time limit.
void Run::explain(int result) {
    prepareTimeLimit(witnessCutShort());
    std::string lines;
    const bool drawn = explanation.afterVerdict(result, model, Formula::instance->root, lines);
    verdict.witness = std::move(lines);
    if (!drawn)
        end(VerdictClass::resourceError, unwrittenStatus);
    publish();
}

void Run::end(VerdictClass verdictClass, int status) {
    verdict.verdictClass = verdictClass;
    verdict.status = statusFor(verdictClass, status);
}

int Run::statusFor(VerdictClass verdictClass, int status) const {
    return options.exitStatusTellsVerdict ? statusOf(verdictClass) : status;
}

double Run::elapsed() const {
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return seconds.count();
}

Verdict::Counts Run::counts() const {
    return Verdict::Counts{model.nbVariables, model.nbWorlds, model.nbValuationLines,
                           model.nbEdgeLines};
}

std::string Run::outOfMemoryPlace() const {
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

// The verdict that stands should the time limit be reached before the verdict is written: its
// line, in the class given, the time being the time until the arming plus the limit.
Verdict Run::limitReached(VerdictClass verdictClass) const {
    Verdict reached;
    reached.verdictClass = verdictClass;
    reached.status = statusFor(verdictClass, 0);
    reached.text = limitLine;
    reached.messages = verdict.messages;
    reached.counts = counts();
    reached.seconds = armedAfter + options.timeLimitSeconds;
    return reached;
}

// The verdict that stands should the time limit be reached while the witness is made.
Verdict Run::witnessCutShort() const {
    Verdict reached = verdict;
    reached.witness = "c the witness was cut short: the time limit was reached\n";
    reached.counts = counts();
    reached.seconds = armedAfter + options.timeLimitSeconds;
    return reached;
}

// The time limit prints the output of the verdict reached, less what is written of it already.
void Run::prepareTimeLimit(const Verdict& reached) {
    limitPreparedFor.reset();
    std::string text = options.json ? JsonRenderer::text(reached) : TextRenderer::text(reached);
    if (!options.json)
        text.erase(0, nbPrinted);
    TimeLimit::prepare(std::move(text), reached.status,
                       statusFor(VerdictClass::resourceError, unwrittenStatus));
}

void Run::prepareLimitReached(VerdictClass verdictClass) {
    prepareTimeLimit(limitReached(verdictClass));
    limitPreparedFor = verdictClass;
}

// The text prepared already stands unless what it says has changed: the class, and in JSON the
// counts and the time.
void Run::armTimeLimit(VerdictClass whenReached) {
    armedAfter = elapsed();
    if (options.json || limitPreparedFor != whenReached)
        prepareLimitReached(whenReached);
    if (environment.armTimeLimit)
        TimeLimit::arm(options.timeLimitSeconds);
}

void Run::reach(Verifier::Moment moment) const {
    if (environment.onMoment != nullptr)
        environment.onMoment(moment);
}

// Once the verdict is settled, and as text written, an alarm does not print another one.
void Run::publish() {
    TimeLimit::hold();
    if (options.json)
        return;
    nbPrinted = TextRenderer::write(verdict, nbPrinted, stdout);
    if (std::fflush(stdout) != 0 && outputError == 0)
        outputError = errno;
}

// Writes the run's one JSON object; a resource error of its own when there is no memory for it.
void Run::writeJson() {
    TimeLimit::hold(); // the object is written whole, or the time limit's object instead
    try {
        const std::string text = JsonRenderer::text(verdict);
        std::fwrite(text.data(), 1, text.size(), stdout);
    } catch (const std::bad_alloc&) {
        std::fputs("modalcheck: out of memory while writing the report\n", stderr);
        end(VerdictClass::resourceError, outOfMemoryStatus);
    }
}
