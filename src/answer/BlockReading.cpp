#include "answer/BlockReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>

#include "Kripke.h"
#include "answer/AnswerGrammar.h"
#include "answer/FastLines.h"
#include "answer/InputDescriptor.h"
#include "answer/LineCount.h"
#include "answer/SolutionLineObserver.h"
#include "support/AddressSpace.h"
#include "support/WorkerThreads.h"

namespace {

// The lines of the block that begin with 'v': a block begins a line, and each line feed too.
// They are counted a stretch at a time in a byte, which compilers do on many bytes at once.
uint64_t nbValueLinesIn(const char* text, std::size_t size) {
    if (size == 0)
        return 0;
    uint64_t count = *text == 'v';
    constexpr std::size_t stretchBytes = 240; // a byte holds a count that high
    for (std::size_t first = 0; first + 1 < size; first += stretchBytes) {
        const std::size_t last = std::min(size - 1, first + stretchBytes);
        uint8_t inStretch = 0;
        for (std::size_t at = first; at < last; ++at)
            inStretch += (text[at] == '\n') & (text[at + 1] == 'v');
        count += inStretch;
    }
    return count;
}

// A pipe holds 64 kB by default: the writer then waits whenever this thread is joining a block.
// A larger one, as the system allows an unprivileged process (1 MiB by default), lets the
// writer run ahead meanwhile. Anything else is left as it is.
void widenPipe(int fd) {
#ifdef F_SETPIPE_SZ
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode))
        fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
    (void)fd;
#endif
}

} // namespace

struct BlockReading::Block {
    GrowingArray<char> bytes; // whole lines, with readable bytes after them
    bool lineFeedAdded = false;
    // A block of a regular file is read by its thread, at its place in the file.
    std::optional<LineBlocks::Range> range;
    LineBlocks::RangeRead rangeRead{};
    std::shared_ptr<LineCount> valuationLinesBefore;
    std::shared_ptr<LineCount> valuationLinesAfter;
    std::unique_ptr<Kripke> part;                  // its worlds and edges, read apart
    std::unique_ptr<SolutionLineObserver> observer; // of its lines, when the whole has one
    std::unique_ptr<AnswerGrammar> grammar;         // what its reading leaves for the join
    std::unique_ptr<FastLines> lines;
    std::future<void> read;
};

struct BlockReading::Spare {
    GrowingArray<char> bytes;
    std::unique_ptr<Kripke> part;
    std::unique_ptr<FastLines> lines;
};

BlockReading::BlockReading(AnswerGrammar& whole, FastLines& wholeLines, InputDescriptor& input,
                           const SolutionReader::Parallel& parallel,
                           std::shared_ptr<SpareThreads> spareThreads)
    : whole(whole), wholeLines(wholeLines), input(input), parallel(parallel),
      spareThreads(std::move(spareThreads)) {}

BlockReading::~BlockReading() = default;

bool BlockReading::read(std::string_view first) {
    const Kripke& model = whole.modelSoFar();
    const uint32_t nbVariables = model.nbVariables;
    const uint32_t nbWorlds = model.nbWorlds;
    // Declared after the blocks, so that the threads stop before the blocks they read go. They
    // start with the second block: an input of one block (one long line, say) is read here.
    std::unique_ptr<WorkerThreads> workers;
    auto readOn = [this, nbVariables, nbWorlds](WorkerThreads& threads, Block& block) {
        block.read = threads.run(
            [&block, &input = input, spare = spareThreads.get(), nbVariables, nbWorlds] {
                readApart(block, input, spare, nbVariables, nbWorlds);
            });
    };
    auto joinAll = [&] {
        if (workers == nullptr && !blocks.empty()) {
            WorkerThreads here(0);
            readOn(here, blocks.front());
        }
        while (!blocks.empty())
            if (!joinFirst())
                return false;
        return true;
    };
    // One block for each thread, one being joined and one being cut.
    const std::size_t nbInFlight = std::size_t(parallel.nbWorkers) + 2;
    std::optional<LineBlocks::Range> unread = LineBlocks::unreadPartOf(input.fd, first);
    std::optional<LineBlocks> pieces;
    if (!unread) {
        widenPipe(input.fd);
        pieces.emplace(input, first, parallel.blockBytes);
    }
    fileEnd = unread ? unread->begin : 0;
    fileSize = unread ? unread->end : 0;
    edgesFrom = fileEnd;
    auto valuationLines = std::make_shared<LineCount>(model.nbValuationLines);
    for (;;) {
        Block& block = blocks.emplace_back();
        if (!spare.empty()) {
            block.bytes = std::move(spare.back().bytes);
            block.part = std::move(spare.back().part);
            block.lines = std::move(spare.back().lines);
            spare.pop_back();
        }
        // The lines the blocks joined read may go past ranges cut already: no line begins
        // before their end.
        if (unread && unread->begin < fileEnd)
            *unread = LineBlocks::Range{fileEnd, std::max(fileEnd, unread->end), true};
        if (unread && unread->begin < unread->end) {
            const uint64_t end = std::min(unread->end, unread->begin + parallel.blockBytes);
            block.range = LineBlocks::Range{unread->begin, end, unread->beginsLine};
            *unread = LineBlocks::Range{end, unread->end, false};
        } else if (unread) {
            // Every range is cut: what the file holds after their lines is read here.
            blocks.pop_back();
            if (!joinAll())
                return false;
            if (fileEnded || lseek(input.fd, off_t(fileEnd), SEEK_SET) < 0)
                return true;
            unread.reset();
            pieces.emplace(input, std::string_view(), parallel.blockBytes);
            continue;
        } else if (pieces->next(block.bytes, block.lineFeedAdded) == 0) {
            blocks.pop_back();
            if (!pieces->hasFailed())
                break;
            if (joinAll())
                whole.endUnreadable(input.error());
            return false;
        }
        block.valuationLinesBefore = valuationLines;
        block.valuationLinesAfter = std::make_shared<LineCount>();
        valuationLines = block.valuationLinesAfter;
        start(block);
        if (workers == nullptr && blocks.size() == 1)
            continue;
        if (workers == nullptr) {
            workers = std::make_unique<WorkerThreads>(parallel.nbWorkers);
            readOn(*workers, blocks.front());
        }
        readOn(*workers, block);
        while (blocks.size() >= nbInFlight)
            if (!joinFirst())
                return false;
    }
    return joinAll();
}

// What a block's reading needs from this thread before it starts: the observer of its lines,
// made while no join changes the whole's.
void BlockReading::start(Block& block) {
    if (const SolutionLineObserver* observer = whole.observerOfLines())
        block.observer = observer->observerOfBlock();
    if (block.lines == nullptr)
        block.lines = std::make_unique<FastLines>();
}

// On a worker thread: reads the block as a model of its own, from the stage its place gives.
// The block before was taken by a thread earlier, which tells its count without waiting.
void BlockReading::readApart(Block& block, InputDescriptor& input, SpareThreads* spareThreads,
                             uint32_t nbVariables, uint32_t nbWorlds) {
    if (block.range) {
        try {
            block.rangeRead = LineBlocks::readLinesBeginningIn(input, *block.range, block.bytes,
                                                               spareThreads);
        } catch (...) { // the blocks after this one must not wait for it in vain
            block.valuationLinesAfter->tell(block.valuationLinesBefore->await());
            throw;
        }
        block.lineFeedAdded = block.rangeRead.lineFeedAdded;
    }
    // Lines begin only in the range: past it lies the end of the last one, however long.
    const std::size_t nbCounted = block.range ? block.rangeRead.nbBytesInRange : block.bytes.size();
    const uint64_t own = block.valuationLinesBefore->peek() == nbWorlds
                             ? 0
                             : nbValueLinesIn(block.bytes.data(), nbCounted);
    const uint64_t before = block.valuationLinesBefore->await();
    block.valuationLinesAfter->tell(std::min<uint64_t>(nbWorlds, before + own));
    if (block.part == nullptr) {
        // A fresh part makes room at once for what its block likely holds: the first blocks
        // are read on every thread at the same time, and arrays growing step by step on all of
        // them wait for one another in the allocator and the system. An edge line takes eight
        // bytes at least. Under an address-space limit, the room is left to the model.
        block.part = std::make_unique<Kripke>();
        if (!AddressSpace::isLimited()) {
            block.part->valuations.makeRoomFor(std::size_t(own), nbCounted);
            block.part->edges.makeRoomFor(nbCounted / 8 + 1);
        }
    }
    // Perhaps a part that read an earlier block: its memory is kept.
    block.grammar = std::make_unique<AnswerGrammar>(*block.part, nbVariables, nbWorlds, before,
                                                    block.observer.get());
    block.lines->spareThreads = spareThreads;
    if (!block.bytes.empty())
        block.lines->readRun(*block.grammar, block.bytes.data(),
                             block.bytes.data() + block.bytes.size(), block.lineFeedAdded);
    block.part->edges.markTargets(); // here rather than on this thread, which joins the blocks
}

// Adds the first block in flight to the model, as if its lines had been read here; false when
// one of them ends the reading, or its read failed.
bool BlockReading::joinFirst() {
    Block& block = blocks.front();
    block.read.get(); // what the reading threw, such as bad_alloc, is thrown here
    const uint64_t blockBegin = fileEnd;
    if (block.range && !block.bytes.empty())
        fileEnd = block.rangeRead.end;
    fileEnded = fileEnded || (block.range && block.rangeRead.inputEnded);
    const Kripke& model = whole.modelSoFar();
    const Kripke& part = *block.part;
    // The edges and worlds so far foretell those of the rest of the file; a line takes two
    // bytes at least.
    const bool inEdges = whole.stage() == AnswerGrammar::Stage::edges;
    std::size_t expectedEdges = 0;
    if (fileSize > fileEnd && inEdges && fileEnd > edgesFrom)
        expectedEdges = std::size_t(std::min(
            double(fileSize / 2), double(model.edges.nbEdges() + part.edges.nbEdges()) *
                                      double(fileSize - edgesFrom) / double(fileEnd - edgesFrom)));
    const std::size_t expectedWorlds =
        std::size_t(std::min<uint64_t>(model.nbWorlds, fileSize / 2));
    AnswerGrammar::Joined joining = whole.join(*block.grammar, expectedWorlds, expectedEdges);
    const char* const bytesEnd = block.bytes.data() + block.bytes.size();
    if (joining == AnswerGrammar::Joined::readOnFromStop &&
        !wholeLines.readRun(whole, block.lines->stopLine(), bytesEnd, block.lineFeedAdded))
        joining = AnswerGrammar::Joined::ended;
    const bool joined = joining != AnswerGrammar::Joined::ended;
    if (!inEdges && whole.stage() == AnswerGrammar::Stage::edges)
        edgesFrom = blockBegin;
    const bool failed = block.range && block.rangeRead.failed;
    spare.push_back(Spare{std::move(block.bytes), std::move(block.part), std::move(block.lines)});
    blocks.pop_front();
    if (joined && failed)
        whole.endUnreadable(input.error());
    return joined && !failed;
}
