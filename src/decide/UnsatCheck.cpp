#include "decide/UnsatCheck.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "Formula.h"
#include "Kripke.h"
#include "decide/ModalDecider.h"
#include "decide/ModelAnswer.h"
#include "cli/Report.h"
#include "Term.h"

namespace {

// A descriptor positioned at the start of text, or -1.
int descriptorOf(const std::string& text) {
    const int fd = memfd_create("answer", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        written += std::size_t(n);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

UnsatCheck::UnsatCheck(const Term* root, std::size_t mostWorlds)
    : formula(NnfFormula::fromTerm(root)), mostWorlds(mostWorlds) {}

// The answer goes through the same reader and evaluation as a solver's answer would.
bool UnsatCheck::verifies(const std::string& answer) {
    const int fd = descriptorOf(answer);
    if (fd < 0)
        return false;
    Kripke model;
    const std::optional<int> rejected = model.parseSolutionFile(fd);
    close(fd);
    if (rejected)
        return false;
    model.variableZero = ModelAnswer::readVariableZero(answer);
    return Formula::instance->checkFormula(model) == CHECK_TRUE;
}

VerdictClass UnsatCheck::run(unsigned budgetSeconds, unsigned timeLimitSeconds) {
    ModalDecider::Limits limits;
    limits.mostWorlds = mostWorlds;
    const auto now = std::chrono::steady_clock::now();
    unsigned seconds = budgetSeconds;
    if (timeLimitSeconds != 0 && (budgetSeconds == 0 || timeLimitSeconds <= budgetSeconds)) {
        seconds = timeLimitSeconds;
        // ahead of the alarm, so that the undecided verdict is the one printed
        limits.deadline = now + std::chrono::seconds(seconds) - std::chrono::milliseconds(200);
    } else if (budgetSeconds != 0) {
        limits.deadline = now + std::chrono::seconds(seconds);
    }
    ModalDecider decider(formula);
    switch (decider.decide(limits)) {
    case ModalDecider::Outcome::UNSATISFIABLE:
        Report::verdict("OK UNSATISFIABLE\n");
        return VerdictClass::unsatConfirmed;
    case ModalDecider::Outcome::OUT_OF_TIME:
        Report::verdict("UNKNOWN: UNSATISFIABLE claim not decided within %u s\n", seconds);
        return VerdictClass::unsatUndecided;
    case ModalDecider::Outcome::TOO_MANY_WORLDS:
        Report::verdict("UNKNOWN: UNSATISFIABLE claim not decided: the search reached %zu "
                        "worlds\n",
                        limits.mostWorlds);
        return VerdictClass::unsatUndecided;
    case ModalDecider::Outcome::SATISFIABLE:
        break;
    }
    const DecidedModel& model = decider.model();
    const std::string answer = ModelAnswer::text(model, formula.hasAtom(0));
    if (!verifies(answer)) {
        Report::verdict("UNKNOWN: UNSATISFIABLE claim check aborted: the model found does not "
                        "verify (an internal error)\n");
        return VerdictClass::unsatUndecided;
    }
    Report::verdict("ERROR: UNSATISFIABLE claim refuted by a model of %zu world%s\n%s",
                    model.worlds.size(), model.worlds.size() == 1 ? "" : "s",
                    ModelAnswer::commented(answer).c_str());
    return VerdictClass::unsatRefuted;
}
