// The bytes are a problem file and a solution, split at the first byte 0xFE: one whole run
// of the verifier. The problem file never holds that byte (the scanner rejects it anyway); the
// solution may, after the split. After a run that reached its verdict, the verdict is worked
// out again by a plain evaluation of the same tree and model, and any difference aborts. One
// input in three is checked in a logic picked by its length, half of them on the closure; the
// frame check and the closure of the model are then held to the conditions' definitions.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Formula.h"
#include "Kripke.h"
#include "LargeStackWorker.h"
#include "formula/NodeArena.h"
#include "ReferenceCheck.h"
#include "ReferenceFrame.h"
#include "Term.h"
#include "cli/Verifier.h"
#include "logic/Closure.h"
#include "logic/FrameCheck.h"

namespace {

constexpr uint8_t separator = 0xFE;
constexpr uint64_t maximalVisits = 50000; // beyond, the plain evaluation is not waited for
// The tree and its child lists grow in proportion to the text: a few nodes per token at most.
constexpr std::size_t maximalArenaBytesPerByte = 256;
constexpr std::size_t fixedArenaBytes = 65536;

int fileOf(const char* name, const uint8_t* data, std::size_t size) {
    const int fd = memfd_create(name, 0);
    if (fd < 0)
        return -1;
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written <= 0) {
            close(fd);
            return -1;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void require(bool holds, const char* broken) {
    if (holds)
        return;
    std::fprintf(stderr, "whole run: %s\n", broken);
    std::abort();
}

ReferenceCheck::Record currentRecord() {
    return ReferenceCheck::Record{Term::nodeReason, Term::worldReason, Term::code};
}

void forgetRecord() {
    Term::nodeReason = nullptr;
    Term::worldReason = 0;
    Term::code = CODE_NONE;
}

// The explanation names the node of a record only for a literal.
bool sameExplanation(const ReferenceCheck::Record& left, const ReferenceCheck::Record& right) {
    const bool namesNode = left.code == CODE_OPPOSITE_VALUE || left.code == CODE_NO_VALUE;
    return left.code == right.code && (left.code == CODE_NONE || left.world == right.world) &&
           (!namesNode || left.node == right.node);
}

// The run's tree is still attached; the model is read again from the solution.
void evaluateAgain(int solution) {
    const ReferenceCheck::Record ofRun = currentRecord();
    Kripke model;
    if (lseek(solution, 0, SEEK_SET) != 0 || model.parseSolutionFile(solution))
        return;
    const Formula* formula = Formula::instance;
    const std::optional<ReferenceCheck::Outcome> plain =
        ReferenceCheck::evaluate(formula->root, model, maximalVisits);
    forgetRecord();
    const int reused = formula->checkFormula(model);
    const ReferenceCheck::Record ofReused = currentRecord();
    require(ofReused == ofRun, "a second evaluation leaves another record than the run");
    if (!plain)
        return;
    require(reused == plain->result, "the result differs from the plain evaluation");
    require(sameExplanation(ofReused, plain->record),
            "the explanation differs from the plain evaluation");
    forgetRecord();
    const int afresh = formula->checkFormula(model, false);
    require(afresh == plain->result, "the result without reuse differs");
    require(sameExplanation(currentRecord(), plain->record),
            "the explanation without reuse differs");
}

const Logic logics[] = {Logic::KD, Logic::KT, Logic::KB,   Logic::K4,
                        Logic::K5, Logic::S4, Logic::KD45, Logic::S5};

// The frame check and the closure of the model read from the solution, against the definitions.
void checkFrameAgain(int solution, Logic logic) {
    Kripke model;
    if (lseek(solution, 0, SEEK_SET) != 0 || model.parseSolutionFile(solution))
        return;
    const FrameConditions conditions = conditionsOf(logic);
    const std::optional<ReferenceFrame::Small> given =
        ReferenceFrame::of(ReferenceFrame::listsOf(model));
    if (!given)
        return;
    const bool violated = FrameCheck::firstViolation(Relation(model), conditions).has_value();
    require(violated == !ReferenceFrame::meets(*given, conditions),
            "the frame check differs from the definitions");
    const auto closure = Closure::of(Relation(model), conditions);
    if (!closure)
        return;
    const std::optional<ReferenceFrame::Small> closed = ReferenceFrame::of(*closure, true);
    if (!closed)
        return;
    require(ReferenceFrame::holds(*closed, *given), "the closure lost an edge");
    require(ReferenceFrame::meets(*closed, conditions, model.nbWorlds),
            "the closure does not meet the conditions");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto* split = static_cast<const uint8_t*>(std::memchr(data, separator, size));
    const uint8_t* solutionStart = split != nullptr ? split + 1 : data + size;
    const std::size_t nbProblem = std::size_t((split != nullptr ? split : data + size) - data);
    const std::size_t nbSolution = std::size_t(data + size - solutionStart);

    const int problem = fileOf("problem", data, nbProblem);
    if (problem < 0)
        return 0;
    const int solution = fileOf("solution", solutionStart, nbSolution);
    if (solution < 0) {
        close(problem);
        return 0;
    }

    std::string path = "/proc/self/fd/" + std::to_string(problem);
    char name[] = "modalcheck";
    const std::optional<Logic> logic =
        size % 3 == 0 ? std::optional<Logic>(logics[size / 3 % 8]) : std::nullopt;
    std::string logicOption = std::string("--logic=") + (logic ? nameOf(*logic) : "K");
    char closure[] = "--frame-closure";
    std::vector<char*> argv = {name};
    if (logic)
        argv.push_back(logicOption.data());
    if (logic && size / 24 % 2 == 1)
        argv.push_back(closure);
    argv.push_back(path.data());
    argv.push_back(nullptr);
    const int argc = int(argv.size()) - 1;
    Verifier::Options options;
    options.solutionFd = solution;
    options.armTimeLimit = false;
    LargeStackWorker::run([&] {
        const int status = Verifier::run(argc, argv.data(), options);
        require(NodeArena::used() <= maximalArenaBytesPerByte * nbProblem + fixedArenaBytes,
                "the tree took memory out of proportion to the formula");
        if (status == 0 && !logic)
            evaluateAgain(solution);
        if (status == 0 && logic)
            checkFrameAgain(solution, *logic);
        return status;
    });
    std::fflush(stdout);

    close(solution);
    close(problem);
    return 0;
}
