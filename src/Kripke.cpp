#include "Kripke.h"

#include <cstdio>
#include <utility>

#include "answer/SolutionReader.h"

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
        std::fputs("Problem with the solution file !\n", stderr);
    const char* line = ending ? lineOf(outcome, reportsUnsatisfiable) : nullptr;
    reportedLine = line != nullptr ? line : "";
    return ending;
}

bool Kripke::isShared(uint32_t world) const {
    return edges.isShared(world);
}

void Kripke::replaceRelation(const std::vector<std::vector<uint32_t>>& successors) {
    EdgeIndex replaced;
    for (uint32_t world = 0; world < successors.size() && world < nbWorlds; ++world)
        for (uint32_t target : successors[world])
            replaced.add(world, target);
    replaced.finish();
    edges = std::move(replaced);
}
