#include "Kripke.h"

#include <cstdio>

#include "answer/SolutionReader.h"
#include "support/ErrorOutput.h"

namespace {

// The line that stands for the verdict when the answer holds nothing to check.
const char* lineOf(Kripke::Outcome outcome, bool reportsUnsatisfiable) {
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
    case Kripke::Outcome::refused:
        break;
    }
    return nullptr;
}

} // namespace

Kripke::Kripke() = default;

Kripke::~Kripke() = default;

std::optional<int> Kripke::parseSolutionFile(int fd) {
    SolutionReader::Parallel parallel = SolutionReader::Parallel::ofMachine();
    if (nbReadingThreads != 0) {
        parallel.nbWorkers = nbReadingThreads - 1;
        parallel.fitToMachine = false;
    }
    const std::optional<int> ending =
        SolutionReader(*this, SolutionReader::defaultBlockBytes, parallel).read(fd);
    if (outcome == Outcome::unavailable)
        ErrorOutput::put("Problem with the solution file !\n");
    const char* line = ending ? lineOf(outcome, reportsUnsatisfiable) : nullptr;
    reportedLine = line != nullptr ? line : "";
    return ending;
}

bool Kripke::isShared(uint32_t world) const {
    return edges.isShared(world);
}
