/*
 * Builds the plain reader when the settings name it, else the fast one, which alone takes the
 * parallel settings.
 */
#include "answer/SolutionReader.h"

#include "answer/FastReader.h"
#include "answer/PlainReader.h"

SolutionReader::Parallel SolutionReader::Parallel::ofMachine() {
    Parallel parallel;
    parallel.nbWorkers = 7;
    parallel.fromBytes = uint64_t(1) << 20;
    parallel.blockBytes = std::size_t(512) << 10;
    // Makes nbWorkers an upper limit: with 4 idle processors, FastReader lowers 7 to 3.
    parallel.fitToMachine = true;
    return parallel;
}

std::unique_ptr<SolutionReader> SolutionReader::make(Kripke& model, const Settings& settings) {
    if (settings.kernel == ReaderKernel::plain)
        return std::make_unique<PlainReader>(model, settings.blockBytes);
    return std::make_unique<FastReader>(model, settings.blockBytes, settings.parallel);
}
