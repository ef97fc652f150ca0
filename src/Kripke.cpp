#include "Kripke.h"

#include "answer/SolutionReader.h"

Kripke::Kripke() = default;

Kripke::~Kripke() = default;

std::optional<int> Kripke::parseSolutionFile(int fd) {
    SolutionReader::Parallel parallel = SolutionReader::Parallel::ofMachine();
    if (nbReadingThreads != 0) {
        parallel.nbWorkers = nbReadingThreads - 1;
        parallel.fitToMachine = false;
    }
    return SolutionReader(*this, SolutionReader::defaultBlockBytes, parallel).read(fd);
}

bool Kripke::hasWorld(uint32_t world) const {
    return world < nbWorlds;
}

int Kripke::valueOf(uint32_t world, int32_t variable) const {
    if (variable == 0)
        return world < variableZero.size() && world < nbWorlds ? variableZero[world] : 0;
    return world < nbWorlds ? valuations.valueOf(world, variable) : 0;
}

Successors Kripke::successorsOf(uint32_t world) const {
    return world < nbWorlds ? edges.successorsOf(world) : Successors{};
}

bool Kripke::isShared(uint32_t world) const {
    return edges.isShared(world);
}
