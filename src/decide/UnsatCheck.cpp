#include "decide/UnsatCheck.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "Formula.h"
#include "Kripke.h"
#include "decide/ModalDecider.h"
#include "decide/ModelAnswer.h"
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

UnsatCheck::Decision UnsatCheck::run(unsigned budgetSeconds, unsigned timeLimitSeconds) {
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
        return Decision{VerdictClass::unsatConfirmed, "OK UNSATISFIABLE\n", ""};
    case ModalDecider::Outcome::OUT_OF_TIME:
        return Decision{VerdictClass::unsatUndecided,
                        "UNKNOWN: UNSATISFIABLE claim not decided within " +
                            std::to_string(seconds) + " s\n",
                        ""};
    case ModalDecider::Outcome::TOO_MANY_WORLDS:
        return Decision{VerdictClass::unsatUndecided,
                        "UNKNOWN: UNSATISFIABLE claim not decided: the search reached " +
                            std::to_string(limits.mostWorlds) + " worlds\n",
                        ""};
    case ModalDecider::Outcome::SATISFIABLE:
        break;
    }
    const DecidedModel& model = decider.model();
    const std::string answer = ModelAnswer::text(model, formula.hasAtom(0));
    if (!verifies(answer))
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
