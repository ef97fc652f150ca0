/*
 * Fills the model from a solution descriptor and turns the way the reading ended into a return
 * value: nothing when there is a model to check, a status otherwise. Failures to read go to the
 * error output at once, while the other endings leave their text in reportedLine and give status
 * 0. The relation can also be replaced as a whole afterwards.
 */
#include "Kripke.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "answer/InputDescriptor.h"
#include "answer/SolutionReader.h"
#include "support/ErrorOutput.h"

namespace {

// The line that stands for the verdict when the answer holds nothing to check.
const char* lineOf(Kripke::Outcome outcome, bool reportsUnsatisfiable) {
    // Without a default, the switch names each outcome; those that have no line here give null.
    switch (outcome) {
    case Kripke::Outcome::unsatisfiable:
        return reportsUnsatisfiable ? "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n"
                                    : nullptr;
    case Kripke::Outcome::noModel:
        return "UNKNOWN: No model was provided.\n\n";
    case Kripke::Outcome::notSatisfiable:
        return "ERROR: solution not in Kripke-CNF.\n";
    case Kripke::Outcome::accepted:
    case Kripke::Outcome::unavailable:
    case Kripke::Outcome::unreadable:
    case Kripke::Outcome::refused:
        break;
    }
    return nullptr;
}

} // namespace

Kripke::Kripke() = default;

Kripke::~Kripke() = default;

std::optional<int> Kripke::parseSolutionFile(int fd) {
    if (fd < 0) {
        outcome = Outcome::unavailable;
        ErrorOutput::put("Problem with the solution file !\n");
        return unavailableStatus;
    }
    SolutionReader::Settings settings;
    settings.kernel = readerKernel;
    // A request for 4 threads sets 3 workers, one less than asked; 0 keeps the reader's own
    // settings.
    if (nbReadingThreads != 0) {
        settings.parallel.nbWorkers = nbReadingThreads - 1;
        settings.parallel.fitToMachine = false;
    }
    InputDescriptor input(fd);
    outcome = SolutionReader::make(*this, settings)->read(input);
    if (outcome == Outcome::accepted)
        return std::nullopt;
    if (outcome == Outcome::unreadable) {
        std::fflush(stdout); // what the run printed before stays before the message
        ErrorOutput::print("modalcheck: cannot read the solution: %s\n", std::strerror(readError));
        return unreadableStatus;
    }
    const char* line = lineOf(outcome, reportsUnsatisfiable);
    // An unsatisfiable answer that is not to be reported has a null line and becomes the empty
    // text, still with status 0.
    reportedLine = line != nullptr ? line : "";
    return 0;
}

bool Kripke::isShared(uint32_t world) const {
    return edges.isShared(world);
}

// Entries past the last world are ignored, and worlds without an entry end up with no successors.
// The old relation stays in place until the new one is finished.
void Kripke::replaceRelation(const std::vector<std::vector<uint32_t>>& successors) {
    EdgeIndex replaced;
    for (uint32_t world = 0; world < successors.size() && world < nbWorlds; ++world)
        for (uint32_t target : successors[world])
            replaced.add(world, target);
    replaced.finish();
    edges = std::move(replaced);
}
