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
#include "decide/UnsatCheck.h"
#include "formula/FormulaAtoms.h"
#include "formula/FormulaDepth.h"
#include "formula/NodeArena.h"
#include "modal.h"
#include "modal.tab.h"
#include "support/ErrorOutput.h"

namespace {

// Statuses of the default mode that are not verdicts (a verdict ends with 0).
constexpr int outOfMemoryStatus = 4;
constexpr int unwrittenStatus = 5;

// Fails with a message when the tree is too deep for the recursive passes.
bool isTooDeep(const Term* root) {
    const std::size_t maximalLevels = FormulaDepth::maximalLevels();
    if (FormulaDepth::measure(root, maximalLevels) <= maximalLevels)
        return false;
    ErrorOutput::print("modalcheck: the formula is nested more than %zu levels deep; "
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
            ErrorOutput::put(
                "modalcheck: reading the answer from the terminal; end it with Ctrl-D\n");
        return standardInput;
    }
    const int fd = open(options.solutionPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ErrorOutput::print("modalcheck: cannot open the solution file %s: %s\n",
                           options.solutionPath.c_str(), std::strerror(errno));
    return fd;
}

VerdictClass verdictOf(Kripke::Outcome outcome) {
    switch (outcome) {
    case Kripke::Outcome::unavailable:
        return VerdictClass::usage;
    case Kripke::Outcome::refused:
        return VerdictClass::malformedSolution;
    case Kripke::Outcome::unreadable:
        return VerdictClass::resourceError;
    case Kripke::Outcome::unsatisfiable:
        return VerdictClass::unsatUnchecked;
    case Kripke::Outcome::notSatisfiable:
        return VerdictClass::noAnswer;
    case Kripke::Outcome::noModel:
    case Kripke::Outcome::accepted:
        break;
    }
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
      runLimitLine(TimeLimit::line(options.runLimitSeconds)),
      explanation(options.explain, options.dotPath, options.problemPath, options.explainSteps,
                  options.dotWhole),
      logicFrame(options.logic, options.frameClosure) {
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
    verdict.frameAsked = logicFrame.wanted();
    verdict.problem = options.problemPath;
    verdict.answer = namesSolutionFile(options) ? options.solutionPath : "-";
    if (options.json)
        ErrorOutput::keepIn(&verdict.error);
}

Run::~Run() {
    ErrorOutput::keepIn(nullptr);
    ProblemReading::use(nullptr);
}

const Verdict& Run::verify() {
    try {
        CommandLine::nameExtraOperands(options);
        armedAfter = elapsed();
        chooseLimit(false);
        prepareLimitReached(VerdictClass::unknown); // for an alarm sent meanwhile
        if (runLimitFirst && environment.armTimeLimit)
            TimeLimit::arm(limitAt - armedAfter);
        if (readFormula() && readSolution())
            evaluate();
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        ErrorOutput::print("modalcheck: out of memory %s\n", outOfMemoryPlace().c_str());
        end(VerdictClass::resourceError, outOfMemoryStatus);
    }
    verdict.counts = counts();
    verdict.seconds = elapsed();
    verdict.resources = ResourceUse::ofThisProcess();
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
    ErrorOutput::print("modalcheck: the output could not be written: %s\n",
                       std::strerror(error != 0 ? error : errno));
    return false;
}

// Reads the formula, and normalises and annotates it unless an answer that claims
// unsatisfiability may need it as the parser built it.
bool Run::readFormula() {
    phase = Phase::formula;
    const char* path = options.problemPath.c_str();
    yyin = std::fopen(path, "r");
    if (yyin == nullptr) {
        ErrorOutput::print("Problem with opening the formula file\nVerify the path of %s", path);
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
    if (isTooDeep(Formula::instance->root)) {
        end(VerdictClass::defectiveProblem, 3);
        return false;
    }
    mayCheckUnsat = options.checkUnsat && !problemDefective && Formula::instance->root != nullptr;
    return mayCheckUnsat || normaliseFormula();
}

bool Run::normaliseFormula() {
    Formula* formula = Formula::instance;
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
    // Should the run limit come while the answer is read: what JSON says has grown since.
    if (options.json || problemDefective)
        prepareLimitReached(problemDefective ? VerdictClass::defectiveProblem
                                             : VerdictClass::unknown);
    if (options.strict)
        model.lineObserver = &strictCheck;
    model.lineObserver = logicFrame.observer(explanation.observer(model.lineObserver));
    model.reportsUnsatisfiable = !mayCheckUnsat;
    model.nbReadingThreads = options.threads;
    model.readerKernel = *readerKernelOfEnvironment(); // Verifier::run refuses any other value
    const std::optional<int> rejected = model.parseSolutionFile(fd);
    model.lineObserver = nullptr;
    if (fromFile)
        close(fd);
    if (!rejected && !mayCheckUnsat)
        return true;
    if (!rejected) {
        phase = Phase::formula;
        return normaliseFormula();
    }
    if (model.outcome == Kripke::Outcome::unsatisfiable && mayCheckUnsat) {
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

// The answer's claim that the formula is unsatisfiable, decided in the logic asked within its
// budget and the time limit. The decider's view of the formula is taken before the
// normalisation passes, which the check of a model found needs.
void Run::decide() {
    phase = Phase::decision;
    armedAfter = elapsed();
    chooseLimit(true);
    // The decider stops in time for the limit that comes first: at least a second is left.
    const double left = limitAt - armedAfter;
    const unsigned limitSeconds = runLimitFirst ? (left >= 1 ? unsigned(left) : 1u)
                                                : options.timeLimitSeconds;
    UnsatCheck::Limits limits;
    limits.budgetSeconds = options.checkUnsatSeconds;
    limits.timeLimitSeconds = environment.armTimeLimit ? limitSeconds : 0;
    limits.logic = options.logic;
    const bool budgetFirst = limits.budgetSeconds != 0 &&
                             (limitSeconds == 0 || limits.budgetSeconds < limitSeconds);
    if (budgetFirst)
        armBudget(limits.budgetSeconds);
    else
        armTimeLimit(VerdictClass::unsatUndecided);
    UnsatCheck check(Formula::instance->root, limits);
    if (!normaliseFormula())
        return;
    UnsatCheck::Decision decision = check.run();
    if (budgetFirst)
        TimeLimit::disarm(); // the verdict stands
    verdict.text = std::move(decision.line);
    verdict.model = std::move(decision.model);
    end(decision.verdictClass, 0);
    publish();
}

void Run::evaluate() {
    phase = Phase::evaluation;
    armTimeLimit(problemDefective ? VerdictClass::defectiveProblem : VerdictClass::unknown);
    if (logicFrame.wanted() && !meetFrame())
        return;
    phase = Phase::evaluation;
    const int result = Formula::instance->checkFormula(model);
    verdict.text = verdictText(result, model);
    if (result != CHECK_TRUE)
        verdict.failure = Verdict::Failure{Term::code, Term::worldReason, Term::nodeReason};
    VerdictClass verdictClass =
        problemDefective ? VerdictClass::defectiveProblem : verdictOf(result);
    // A valuation line cannot give p0 a value: no answer can settle a formula of p0 alone.
    if (verdictClass == VerdictClass::unknown &&
        FormulaAtoms::onlyVariableZero(Formula::instance->root))
        verdictClass = VerdictClass::notCheckable;
    end(verdictClass, 0);
    publish(); // the verdict stands whatever happens to the witness
    reach(Verifier::Moment::verdictDecided);
    if (explanation.wanted())
        explain(result);
}

// With --logic, within the time limit of the evaluation: the model's relation checked against
// the logic's frame conditions, a violation being the verdict; or, with --frame-closure, the
// closure the evaluation is to see.
bool Run::meetFrame() {
    phase = Phase::frame;
    const VerdictClass orDefective =
        problemDefective ? VerdictClass::defectiveProblem : VerdictClass::frameViolation;
    if (logicFrame.closes()) {
        if (logicFrame.close(model))
            return true;
        verdict.text = logicFrame.tooLargeLine(model);
        end(problemDefective ? VerdictClass::defectiveProblem : VerdictClass::unknown, 0);
        publish();
        return false;
    }
    const std::optional<FrameViolation> violation = logicFrame.check(model);
    if (!violation)
        return true;
    verdict.text = logicFrame.verdictText(*violation, model);
    verdict.frame = logicFrame.frameOf(*violation, model);
    end(orDefective, 0);
    publish();
    reach(Verifier::Moment::verdictDecided);
    if (explanation.wanted())
        explainFrame(*violation);
    return false;
}

// A frame violation shown after its verdict, instead of a witness.
void Run::explainFrame(const FrameViolation& violation) {
    prepareTimeLimit(witnessCutShort());
    std::string lines;
    const bool drawn = explanation.afterFrameViolation(model, violation, logicFrame.logic(),
                                                       logicFrame.linesOf(violation), lines);
    verdict.witness = std::move(lines);
    if (!drawn)
        end(VerdictClass::resourceError, unwrittenStatus);
    publish();
}

// The witness and the graph after the verdict, within what is left of the time limit.
void Run::explain(int result) {
    prepareTimeLimit(witnessCutShort());
    std::string lines;
    // A graph that cannot be written is said on standard error; the verdict keeps its class.
    explanation.afterVerdict(result, model, Formula::instance->root, lines);
    verdict.witness = std::move(lines);
    verdict.witnessSteps = explanation.witness();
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
    return Verdict::Counts{model.declaredVariables, model.declaredWorlds, model.nbValuationLines,
                           model.nbEdgeLines};
}

std::string Run::outOfMemoryPlace() const {
    switch (phase) {
    case Phase::formula:
        return "while reading the formula";
    case Phase::frame:
        return options.frameClosure ? "while closing the model's relation"
                                    : "while checking the model's frame";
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
    return limitReached(verdictClass, runLimitFirst ? runLimitLine : limitLine, limitAt);
}

// The same for an alarm that prints a line of its own, reached that many seconds into the run.
Verdict Run::limitReached(VerdictClass verdictClass, std::string line, double at) const {
    Verdict reached;
    reached.verdictClass = verdictClass;
    reached.status = statusFor(verdictClass, 0);
    reached.text = std::move(line);
    reached.messages = verdict.messages;
    reached.frameAsked = verdict.frameAsked;
    reached.counts = counts();
    reached.seconds = at;
    reached.problem = verdict.problem;
    reached.answer = verdict.answer;
    reached.error = verdict.error;
    reached.resources = ResourceUse::ofThisProcess();
    return reached;
}

// The verdict that stands should the time limit be reached while the witness is made.
Verdict Run::witnessCutShort() const {
    Verdict reached = verdict;
    reached.witness = "c the witness was cut short: the time limit was reached\n";
    reached.counts = counts();
    reached.seconds = limitAt;
    reached.resources = ResourceUse::ofThisProcess();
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
    limitPreparedForRun = runLimitFirst;
}

// The text prepared already stands unless what it says has changed: the class, the limit, and
// in JSON the counts and the time.
void Run::armTimeLimit(VerdictClass whenReached) {
    armedAfter = elapsed();
    chooseLimit(true);
    if (options.json || limitPreparedFor != whenReached || limitPreparedForRun != runLimitFirst)
        prepareLimitReached(whenReached);
    if (environment.armTimeLimit && (options.timeLimitSeconds != 0 || runLimitFirst))
        TimeLimit::arm(limitAt - armedAfter);
}

// Before the evaluation only the run limit comes; from it on, the time limit too.
void Run::chooseLimit(bool evaluationLimited) {
    const double timeLimitAt = armedAfter + options.timeLimitSeconds;
    const bool timeLimited = evaluationLimited && options.timeLimitSeconds != 0;
    runLimitFirst = options.runLimitSeconds != 0 &&
                    (!timeLimited || options.runLimitSeconds <= timeLimitAt);
    limitAt = runLimitFirst ? double(options.runLimitSeconds) : timeLimitAt;
}

// The budget of an unsatisfiability check, when shorter than the time limit, is an alarm of its
// own: it stops a check that overruns it with the check's own line.
void Run::armBudget(unsigned seconds) {
    armedAfter = elapsed();
    prepareTimeLimit(limitReached(VerdictClass::unsatUndecided, UnsatCheck::outOfTimeLine(seconds),
                                  armedAfter + seconds));
    limitPreparedFor.reset(); // the text prepared is the budget's, not a limit's
    if (environment.armTimeLimit)
        TimeLimit::arm(seconds);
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
        ErrorOutput::put("modalcheck: out of memory while writing the report\n");
        end(VerdictClass::resourceError, outOfMemoryStatus);
    }
}
