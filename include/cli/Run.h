#ifndef MODALCHECK_RUN_H
#define MODALCHECK_RUN_H

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "Kripke.h"
#include "answer/StrictSolutionCheck.h"
#include "cli/CommandLine.h"
#include "cli/LogicFrame.h"
#include "cli/Verdict.h"
#include "cli/Verifier.h"
#include "explain/Explanation.h"
#include "formula/ProblemReading.h"

// One verification of a problem file against an answer, with all that it holds: the options,
// the reading of the problem file, the model, the strict check and the explanation that watch
// the answer's lines, the check of an unsatisfiability claim, the clock, and the verdict it
// comes to. The formula tree, its failure record and the scanner are the process's own, as the
// holder Formula::instance gives them; a run starts them afresh. One run at a time.
class Run {
  public:
    Run(const RunOptions& options, const Verifier::Options& environment);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Verifies, writing the output as it goes (text) or at the end (JSON), and returns the
    // verdict, whose status is the one the process ends with.
    const Verdict& verify();

    // Flushes standard output; false, once said on standard error, when not everything written
    // to it since it was last cleared could be written (error: the errno of a failure seen
    // before, 0 for none).
    static bool outputWritten(int error = 0);

  private:
    enum class Phase { formula, solution, frame, evaluation, decision };

    const RunOptions options;
    const Verifier::Options environment;
    const std::chrono::steady_clock::time_point start;
    const std::string limitLine;    // the verdict line should the time limit be reached
    const std::string runLimitLine; // the same for the limit on the whole run
    double armedAfter = 0;          // seconds from the start to the last arming of the time limit
    // Which limit the alarm stands for, and when it comes, in seconds from the start.
    bool runLimitFirst = false;
    double limitAt = 0;
    Phase phase = Phase::formula;
    bool problemDefective = false; // the scanner or the parser reported an error
    ProblemReading reading;
    Explanation explanation;
    // With --check-unsat, for a formula read whole: an answer that claims unsatisfiability
    // needs the formula as the parser built it, so it is normalised once the answer has told.
    bool mayCheckUnsat = false;
    StrictSolutionCheck strictCheck;      // with --strict
    LogicFrame logicFrame;                // with --logic
    Kripke model;
    Verdict verdict;
    std::size_t nbPrinted = 0; // bytes of the verdict's text output written so far
    int outputError = 0;       // errno of the first failed flush of standard output
    std::optional<VerdictClass> limitPreparedFor; // the class the time limit's text stands for
    bool limitPreparedForRun = false;             // and whether the text names the run limit

    bool readFormula();      // false when the run ends there
    bool normaliseFormula(); // false when the run ends there
    bool readSolution();     // false when the answer holds nothing to evaluate
    void decide();
    bool meetFrame(); // false when the run ends there
    void evaluate();
    void explain(int result);
    void explainFrame(const FrameViolation& violation);

    void end(VerdictClass verdictClass, int status); // status: without --status
    int statusFor(VerdictClass verdictClass, int status) const;
    double elapsed() const;
    Verdict::Counts counts() const;
    std::string outOfMemoryPlace() const;

    // The time limit: what it prints should it be reached from now on, and its arming.
    Verdict limitReached(VerdictClass verdictClass) const;
    Verdict limitReached(VerdictClass verdictClass, std::string line, double at) const;
    Verdict witnessCutShort() const;
    void prepareTimeLimit(const Verdict& reached);
    void prepareLimitReached(VerdictClass verdictClass);
    void armTimeLimit(VerdictClass whenReached);
    void armBudget(unsigned seconds); // an alarm of its own, shorter than the time limit
    void chooseLimit(bool evaluationLimited); // the one that comes first from now

    void reach(Verifier::Moment moment) const;
    void publish(); // holds the limit; as text, writes what is not yet written of the verdict
    void writeJson();
};

#endif
