#include "Kripke.h"

#include <algorithm>
#include <cstdio>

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

Successors Kripke::successorsInstead(uint32_t world) const {
    if (world >= relationInstead->size())
        return Successors{};
    const std::vector<uint32_t>& successors = (*relationInstead)[world];
    return Successors{successors.data(), uint32_t(successors.size())};
}

bool Kripke::isShared(uint32_t world) const {
    if (relationInstead != nullptr)
        return std::binary_search(sharedInstead.begin(), sharedInstead.end(), world);
    return edges.isShared(world);
}

void Kripke::useRelation(const std::vector<std::vector<uint32_t>>* successors) {
    relationInstead = successors;
    sharedInstead.clear();
    if (successors == nullptr)
        return;
    std::vector<uint32_t> targets;
    for (const std::vector<uint32_t>& list : *successors)
        targets.insert(targets.end(), list.begin(), list.end());
    std::sort(targets.begin(), targets.end());
    for (std::size_t i = 1; i < targets.size(); ++i)
        if (targets[i] == targets[i - 1] &&
            (sharedInstead.empty() || sharedInstead.back() != targets[i]))
            sharedInstead.push_back(targets[i]);
}
