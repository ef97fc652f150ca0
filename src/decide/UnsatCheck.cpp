/*
 * Tests a claim of unsatisfiability by searching for a model of the formula. The constructor fixes
 * the deadline and converts the term; the run then searches and maps each outcome to a verdict
 * with its message. A model refutes the claim only after it has been written as an answer, parsed
 * back and evaluated through Formula::instance rather than the converted form. Running out of
 * time, even during that verification, leaves the claim undecided.
 */
#include "decide/UnsatCheck.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "Formula.h"
#include "Kripke.h"
#include "decide/LogicDecider.h"
#include "decide/ModelAnswer.h"
#include "Term.h"
#include "logic/FrameCheck.h"

namespace {

// A descriptor positioned at the start of text, or -1.
int descriptorOf(const std::string& text) {
    // An anonymous file in memory gives the parser the descriptor it reads from, with no file on
    // disk to name or remove.
    const int fd = memfd_create("answer", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take only part of the text, so the loop goes on from what was written; a
        // result of 0 counts as failure, which keeps it from spinning.
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        written += std::size_t(n);
    }
    // Writing leaves the offset at the end, where a reader would find nothing.
    if (lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

namespace {

using Clock = std::chrono::steady_clock;

// The seconds that end the check: its budget, or the run's time limit when that comes first.
unsigned secondsOf(const UnsatCheck::Limits& limits) {
    // Zero stands for no bound on either side: budget 60 with limit 30 gives 30, budget 0 with
    // limit 30 gives 30, and 0 for both means no deadline.
    const unsigned budget = limits.budgetSeconds, timeLimit = limits.timeLimitSeconds;
    if (timeLimit != 0 && (budget == 0 || timeLimit <= budget))
        return timeLimit;
    return budget;
}

Clock::time_point deadlineOf(const UnsatCheck::Limits& limits, Clock::time_point start) {
    const unsigned seconds = secondsOf(limits);
    if (seconds == 0)
        return Clock::time_point::max();
    // With budget 60 and time limit 30 the deadline falls 29.8 s after the start; with budget 30
    // and limit 60 it falls at the full 30 s.
    const Clock::time_point end = start + std::chrono::seconds(seconds);
    // ahead of the alarm, so that the undecided verdict is the one printed
    if (seconds == limits.timeLimitSeconds)
        return end - std::chrono::milliseconds(200);
    return end;
}

} // namespace

UnsatCheck::UnsatCheck(const Term* root, const Limits& limits)
    : limits(limits), seconds(secondsOf(limits)), deadline(deadlineOf(limits, Clock::now())),
      formula(NnfFormula::fromTerm(root)) {}

std::string UnsatCheck::outOfTimeLine(unsigned seconds) {
    return "UNKNOWN: UNSATISFIABLE claim not decided within " + std::to_string(seconds) + " s\n";
}

// The answer goes through the same reader and evaluation as a solver's answer would.
bool UnsatCheck::verifies(const std::string& answer, Logic logic) {
    const int fd = descriptorOf(answer);
    if (fd < 0)
        return false;
    Kripke model;
    const std::optional<int> rejected = model.parseSolutionFile(fd);
    close(fd);
    // A value here means the parser refused the text, so an engaged optional is the failure.
    if (rejected)
        return false;
    // The value lines leave out variable 0, so its values are put into the model separately,
    // before the formula is evaluated.
    model.variableZero = ModelAnswer::readVariableZero(answer);
    // K puts no condition on the relation, so only the other logics have their frame checked.
    if (logic != Logic::K && FrameCheck::firstViolation(Relation(model), conditionsOf(logic)))
        return false;
    return Formula::instance->checkFormula(model) == CHECK_TRUE;
}

UnsatCheck::Decision UnsatCheck::run() {
    LogicDecider::Limits search;
    search.deadline = deadline;
    search.mostWorlds = limits.mostWorlds;
    search.mostBytes = limits.mostBytes;
    LogicDecider decider(formula, limits.logic);
    // The deadline may have passed before the search begins, in which case it is not started.
    const LogicDecider::Outcome outcome =
        outOfTime() ? LogicDecider::Outcome::OUT_OF_TIME : decider.decide(search);
    switch (outcome) {
    case LogicDecider::Outcome::UNSATISFIABLE:
        return Decision{VerdictClass::unsatConfirmed, "OK UNSATISFIABLE\n", ""};
    case LogicDecider::Outcome::OUT_OF_TIME:
        return Decision{VerdictClass::unsatUndecided, outOfTimeLine(seconds), ""};
    case LogicDecider::Outcome::TOO_MANY_WORLDS:
        return Decision{VerdictClass::unsatUndecided,
                        "UNKNOWN: UNSATISFIABLE claim not decided: the search reached " +
                            std::to_string(decider.mostWorlds()) + " worlds\n",
                        ""};
    case LogicDecider::Outcome::OUT_OF_MEMORY:
        return Decision{VerdictClass::unsatUndecided,
                        "UNKNOWN: UNSATISFIABLE claim not decided: the search reached its "
                        "memory bound of " +
                            std::to_string(decider.memoryBound() >> 20) + " MiB\n",
                        ""};
    // The one outcome that goes on below the switch, where the model has yet to be verified.
    case LogicDecider::Outcome::SATISFIABLE:
        break;
    }
    const DecidedModel& model = decider.model();
    // The c p0 line is written only when variable 0 occurs in the formula.
    const std::string answer = ModelAnswer::text(model, formula.hasAtom(0));
    const bool verified = !outOfTime() && verifies(answer, limits.logic);
    // Time is tested again before the result is used: a verification skipped or overtaken by the
    // deadline is reported as out of time, not as an internal error, and even a verified model is
    // then not reported.
    if (outOfTime())
        return Decision{VerdictClass::unsatUndecided, outOfTimeLine(seconds), ""};
    if (!verified)
        return Decision{VerdictClass::unsatUndecided,
                        "UNKNOWN: UNSATISFIABLE claim check aborted: the model found does not "
                        "verify (an internal error)\n",
                        ""};
    const std::size_t nbWorlds = model.worlds.size();
    return Decision{VerdictClass::unsatRefuted,
                    "ERROR: UNSATISFIABLE claim refuted by a model of " +
                        std::to_string(nbWorlds) + (nbWorlds == 1 ? " world\n" : " worlds\n"),
                    ModelAnswer::commented(answer)};
}
