#include "answer/FastReader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "answer/AnswerGrammar.h"
#include "answer/BlockReading.h"
#include "answer/FastLines.h"
#include "answer/InputDescriptor.h"
#include "answer/LineBlocks.h"
#include "answer/SolutionInput.h"
#include "answer/SolutionLineObserver.h"
#include "answer/SpareThreads.h"
#include "support/IdleProcessors.h"

FastReader::FastReader(Kripke& model, std::size_t blockBytes, Parallel parallel)
    : model(model), blockBytes(blockBytes), parallel(parallel) {}

FastReader::~FastReader() = default;

Kripke::Outcome FastReader::read(InputDescriptor& input) {
    AnswerGrammar grammar(model, model.lineObserver);
    FastLines lines;
    // An observer that cannot watch blocks keeps the reading in one pass.
    const SolutionLineObserver* observer = model.lineObserver;
    if (observer != nullptr && observer->observerOfBlock() == nullptr)
        parallel.nbWorkers = 0;
    // A file that long is read on the threads as soon as its header is known; from anything
    // else, once that much has come. The idle processors are counted from when the answer may
    // prove that long: a short answer never asks.
    const std::optional<LineBlocks::Range> unread = LineBlocks::unreadPartOf(input.fd, {});
    const uint64_t bytesLeft = unread ? unread->end - unread->begin : 0;
    const uint64_t fromBytes = parallel.fromBytes <= bytesLeft ? 0 : parallel.fromBytes;
    auto countIdleFrom = [&](uint64_t nbBytesRead) {
        if (idleProcessors == nullptr && parallel.fitToMachine && parallel.nbWorkers > 0 &&
            nbBytesRead >= fromBytes / 4)
            idleProcessors = std::make_unique<IdleProcessors>();
    };
    countIdleFrom(0);
    std::shared_ptr<SpareThreads> spareThreads;
    bool readOnThreads = false;
    SolutionInput runs(input, blockBytes);
    for (std::string_view run; !(run = runs.nextLines()).empty();) {
        countIdleFrom(runs.nbBytesRead());
        if (spareThreads == nullptr && parallel.nbWorkers > 0 && fitToMachine()) {
            spareThreads = std::make_shared<SpareThreads>(parallel.nbWorkers);
            lines.spareThreads = spareThreads.get();
        }
        if (!lines.readRun(grammar, run.data(), run.data() + run.size(),
                           runs.lastLineFeedAdded()))
            return *grammar.endingOutcome();
        if (parallel.nbWorkers > 0 && grammar.stage() != AnswerGrammar::Stage::beforeHeader &&
            runs.nbBytesRead() >= fromBytes && !runs.hasEnded()) {
            if (!fitToMachine() || parallel.nbWorkers == 0)
                continue; // one pass until the processors are counted, or for good
            readOnThreads = true;
            if (spareThreads == nullptr)
                spareThreads = std::make_shared<SpareThreads>(parallel.nbWorkers);
            if (!BlockReading(grammar, lines, input, parallel, spareThreads)
                     .read(runs.unfinished()))
                return *grammar.endingOutcome();
            break;
        }
    }
    if (runs.hasFailed())
        return grammar.endUnreadable(input.error());
    return grammar.finish(readOnThreads ? parallel.nbWorkers : 0);
}

// Processors that other runs keep busy would only be shared: many checks running at once each
// read in one pass. One processor is the main thread's. False while they are being counted.
bool FastReader::fitToMachine() {
    if (!parallel.fitToMachine)
        return true;
    if (idleProcessors == nullptr)
        return false;
    const std::optional<unsigned> nbIdle = idleProcessors->countIfKnown();
    if (!nbIdle)
        return false;
    parallel.nbWorkers = std::min(parallel.nbWorkers, *nbIdle >= 2 ? *nbIdle - 1 : 0);
    parallel.fitToMachine = false;
    return true;
}
