#include "answer/SolutionReader.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <string_view>

#include "support/AddressSpace.h"
#include "Kripke.h"
#include "answer/LineBlocks.h"
#include "answer/LineCount.h"
#include "answer/LineTokens.h"
#include "answer/LongValuationLine.h"
#include "answer/NumberReader.h"
#include "answer/SolutionInput.h"
#include "answer/SpareThreads.h"
#include "answer/ValuationReader.h"
#include "support/WorkerThreads.h"

namespace {

enum class Status { none, satisfiable, unsatisfiable };

// Both status texts begin with "s ", so only the bytes 's' need a closer look.
Status statusOf(const char* text, const char* end) {
    static const char unsatisfiable[] = "s UNSATISFIABLE";
    static const char satisfiable[] = "s SATISFIABLE";
    Status found = Status::none;
    const char* at = text;
    while (const void* s = std::memchr(at, 's', std::size_t(end - at))) {
        at = static_cast<const char*>(s);
        std::size_t left = std::size_t(end - at);
        if (left >= sizeof unsatisfiable - 1 &&
            std::memcmp(at, unsatisfiable, sizeof unsatisfiable - 1) == 0)
            return Status::unsatisfiable;
        if (left >= sizeof satisfiable - 1 &&
            std::memcmp(at, satisfiable, sizeof satisfiable - 1) == 0)
            found = Status::satisfiable;
        ++at;
    }
    return found;
}

// An edge end is its token without the first byte, whatever that byte is.
uint32_t readEdgeEnd(std::string_view token) {
    const char* text = token.data() + 1;
    return uint32_t(NumberReader::read(text, token.data() + token.size()));
}

// The end of an edge in the usual shape: one byte that is neither a space nor the line feed,
// then one to seven digits. Gives the byte after them, or nullptr for another shape.
inline const char* readUsualEnd(const char* text, uint32_t& world) {
    if (*text == ' ' || *text == '\n')
        return nullptr;
    return NumberReader::readDigits(text + 1, world);
}

// The lines of the block that begin with 'v': a block begins a line, and each line feed too.
// Long lines are passed over with memchr; short ones cost less counted a stretch at a time in
// a byte, which compilers do on many bytes at once.
uint64_t nbValueLinesIn(const char* text, std::size_t size) {
    constexpr std::size_t longLineBytes = 256; // when the first line is that long, so are most
    if (size == 0)
        return 0;
    uint64_t count = *text == 'v';
    if (std::memchr(text, '\n', std::min(size, longLineBytes)) == nullptr) {
        const char* const end = text + size;
        for (const char* line = text;;) {
            const void* feed = std::memchr(line, '\n', std::size_t(end - line));
            if (feed == nullptr)
                break;
            line = static_cast<const char*>(feed) + 1;
            if (line == end)
                break;
            count += *line == 'v';
        }
        return count;
    }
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

// Where the lines not yet read begin in a regular file, and its size: first holds the bytes of
// them read already. Nothing for anything else.
std::optional<LineBlocks::Range> unreadPartOf(int fd, std::string_view first) {
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    if (offset < off_t(first.size()) || offset > status.st_size)
        return std::nullopt;
    return LineBlocks::Range{uint64_t(offset) - first.size(), uint64_t(status.st_size), true};
}

// Of nbCpus processors, those no other task is running on now, from the count of runnable
// tasks in /proc/loadavg ("0.52 0.58 0.59 3/467 8913"), which counts this thread too; all of
// them when that cannot be read.
unsigned idleProcessors(unsigned nbCpus) {
    FILE* load = std::fopen("/proc/loadavg", "r");
    if (load == nullptr)
        return nbCpus;
    unsigned nbRunnable = 0;
    const bool read = std::fscanf(load, "%*s %*s %*s %u/", &nbRunnable) == 1;
    std::fclose(load);
    if (!read || nbRunnable == 0)
        return nbCpus;
    const unsigned nbOthers = nbRunnable - 1;
    return nbOthers < nbCpus ? nbCpus - nbOthers : 0;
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

struct SolutionReader::Block {
    GrowingArray<char> bytes; // whole lines, with readable bytes after them
    bool lineFeedAdded = false;
    // A block of a regular file is read by its thread, at its place in the file.
    std::optional<LineBlocks::Range> range;
    LineBlocks::RangeRead rangeRead{};
    std::shared_ptr<LineCount> valuationLinesBefore;
    std::shared_ptr<LineCount> valuationLinesAfter;
    std::unique_ptr<Kripke> part;          // its worlds and edges, read apart
    std::unique_ptr<SolutionReader> reader; // what its reading leaves for the next block
    std::future<void> read;
};

struct SolutionReader::Spare {
    GrowingArray<char> bytes;
    std::unique_ptr<Kripke> part;
};

SolutionReader::Parallel SolutionReader::Parallel::ofMachine() {
    Parallel parallel;
    parallel.nbWorkers = 7;
    parallel.fromBytes = uint64_t(1) << 20;
    parallel.blockBytes = std::size_t(512) << 10;
    parallel.fitToMachine = true;
    return parallel;
}

unsigned SolutionReader::Parallel::idleWorkers() {
    cpu_set_t cpus;
    unsigned nbCpus = 1;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0)
        nbCpus = unsigned(CPU_COUNT(&cpus));
    // Processors that other runs keep busy would only be shared: many checks running at once
    // each read in one pass. One processor is the main thread's.
    const unsigned nbFree = idleProcessors(nbCpus);
    return nbFree >= 2 ? nbFree - 1 : 0;
}

std::optional<int> SolutionReader::read(int fd) {
    if (fd < 0) {
        model.outcome = Kripke::Outcome::unavailable;
        return -2;
    }
    // A file that long is read on the threads as soon as its header is known; from anything
    // else, once that much has come.
    const std::optional<LineBlocks::Range> unread = unreadPartOf(fd, {});
    const uint64_t bytesLeft = unread ? unread->end - unread->begin : 0;
    const uint64_t fromBytes = parallel.fromBytes <= bytesLeft ? 0 : parallel.fromBytes;
    // The threads then wait for what this one reads first: it reads little at a time until
    // the header has come, or until a header that long in coming leaves the file to it.
    constexpr std::size_t headerBytes = std::size_t(16) << 10;
    bool soonOnThreads = parallel.nbWorkers > 0 && fromBytes == 0 && model.lineObserver == nullptr;
    if (soonOnThreads) {
        fitToMachine();
        soonOnThreads = parallel.nbWorkers > 0;
    }
    SolutionInput input(fd, soonOnThreads ? std::min(blockBytes, headerBytes) : blockBytes);
    for (std::string_view run; !(run = input.nextLines()).empty();) {
        const char* runEnd = run.data() + run.size();
        addedLineFeed = input.lastLineFeedAdded() ? runEnd - 1 : nullptr;
        if (!readRun(run.data(), runEnd))
            return ending;
        if (parallel.nbWorkers > 0 && stage != Stage::beforeHeader &&
            model.lineObserver == nullptr && input.nbBytesRead() >= fromBytes &&
            !input.hasEnded()) {
            fitToMachine();
            if (parallel.nbWorkers == 0)
                continue;
            readOnThreads = true;
            if (!readInBlocks(fd, input.unfinished()))
                return ending;
            break;
        }
        if (soonOnThreads && input.nbBytesRead() >= blockBytes)
            input.readMoreAtATime(blockBytes);
    }
    return finish();
}

void SolutionReader::fitToMachine() {
    if (parallel.fitToMachine) {
        parallel.nbWorkers = std::min(parallel.nbWorkers, Parallel::idleWorkers());
        parallel.fitToMachine = false;
    }
}

std::optional<int> SolutionReader::finish() {
    model.edges.finish(readOnThreads ? parallel.nbWorkers : 0);
    SolutionLineObserver* observer = model.lineObserver;
    if (observer != nullptr && !observer->acceptEnd()) {
        model.outcome = Kripke::Outcome::refused;
        return 0;
    }
    if (!satisfiable) {
        model.outcome = Kripke::Outcome::notSatisfiable;
        return 0;
    }
    return std::nullopt;
}

// Reads a run of whole lines; false when one of them ends the reading.
bool SolutionReader::readRun(const char* text, const char* runEnd) {
    SolutionLineObserver* observer = model.lineObserver;
    nextS = nullptr;
    currentRunEnd = runEnd;
    for (const char* lineStart = text; lineStart < runEnd;) {
        // A usual edge line ends where its reading finds its line feed, inside the run, which
        // ends with one: such lines need no search for their ends.
        if (stage == Stage::edges && observer == nullptr) {
            while (*lineStart == 'v') {
                const char* feed = readUsualEdge(lineStart);
                if (feed == nullptr)
                    break;
                lineStart = feed + 1;
                if (lineStart == runEnd)
                    return true;
            }
        }
        const char* lineEnd = static_cast<const char*>(
            std::memchr(lineStart, '\n', std::size_t(runEnd - lineStart)));
        if (lineEnd == nullptr)
            break;
        if (observer != nullptr &&
            !observer->acceptLine(std::string_view(
                lineStart, std::size_t(lineEnd - lineStart) + (lineEnd != addedLineFeed)))) {
            model.outcome = Kripke::Outcome::refused;
            ending = 0;
            return false;
        }
        if (!readLine(lineStart, lineEnd))
            return false;
        lineStart = lineEnd + 1;
    }
    return true;
}

// Reads the rest of the input in blocks on the worker threads; false when a line ends the
// reading. Only the blocks that fit in flight are held at once, so memory stays bounded. A
// regular file is cut into ranges that the threads read themselves; whatever comes after them
// (a file that grew) and any other input are read here and handed over.
bool SolutionReader::readInBlocks(int fd, std::string_view first) {
    std::deque<Block> blocks; // in flight, in input order
    // What the blocks joined leave, for the next ones: reusing memory spares the threads the
    // cost of handing it back to the system and faulting it in again.
    std::vector<Spare> spare;
    // Declared after the blocks, so that the threads stop before the blocks they read go. They
    // start with the second block: an input of one block (one long line, say) is read here.
    std::unique_ptr<WorkerThreads> workers;
    const uint32_t nbVariables = model.nbVariables;
    const uint32_t nbWorlds = model.nbWorlds;
    if (spareThreads == nullptr)
        spareThreads = std::make_shared<SpareThreads>(parallel.nbWorkers);
    auto readOn = [this, fd, nbVariables, nbWorlds](WorkerThreads& threads, Block& block) {
        block.read = threads.run([&block, fd, nbVariables, nbWorlds, spare = spareThreads] {
            readApart(block, fd, nbVariables, nbWorlds, spare);
        });
    };
    auto joinAll = [&] {
        if (workers == nullptr && !blocks.empty()) {
            WorkerThreads here(0);
            readOn(here, blocks.front());
        }
        while (!blocks.empty())
            if (!joinFirst(blocks, spare))
                return false;
        return true;
    };
    // One block for each thread, one being joined and one being cut.
    const std::size_t nbInFlight = std::size_t(parallel.nbWorkers) + 2;
    std::optional<LineBlocks::Range> unread = unreadPartOf(fd, first);
    std::optional<LineBlocks> input;
    if (!unread) {
        widenPipe(fd);
        input.emplace(fd, first, parallel.blockBytes);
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
            if (fileEnded || lseek(fd, off_t(fileEnd), SEEK_SET) < 0)
                return true;
            unread.reset();
            input.emplace(fd, std::string_view(), parallel.blockBytes);
            continue;
        } else if (input->next(block.bytes, block.lineFeedAdded) == 0) {
            blocks.pop_back();
            break;
        }
        block.valuationLinesBefore = valuationLines;
        block.valuationLinesAfter = std::make_shared<LineCount>();
        valuationLines = block.valuationLinesAfter;
        if (workers == nullptr && blocks.size() == 1)
            continue;
        if (workers == nullptr) {
            workers = std::make_unique<WorkerThreads>(parallel.nbWorkers);
            readOn(*workers, blocks.front());
        }
        readOn(*workers, block);
        while (blocks.size() >= nbInFlight)
            if (!joinFirst(blocks, spare))
                return false;
    }
    return joinAll();
}

// On a worker thread: reads the block as a model of its own, from the stage its place gives.
// The block before was taken by a thread earlier, which tells its count without waiting.
void SolutionReader::readApart(Block& block, int fd, uint32_t nbVariables, uint32_t nbWorlds,
                               const std::shared_ptr<SpareThreads>& spareThreads) {
    if (block.range) {
        try {
            block.rangeRead =
                LineBlocks::readLinesBeginningIn(fd, *block.range, block.bytes, spareThreads.get());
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
    Kripke& part = *block.part; // perhaps one that read an earlier block: its memory is kept
    part.nbEdgeLines = 0;
    part.outcome = Kripke::Outcome::accepted;
    part.nbVariables = nbVariables;
    part.nbWorlds = nbWorlds;
    part.nbValuationLines = before;
    part.reportsUnsatisfiable = false; // the join reports it, in its place
    part.valuations.expectVariables(nbVariables);
    part.edges.keepArrivalOrder();
    block.reader = std::make_unique<SolutionReader>(part, 0, Parallel{});
    SolutionReader& reader = *block.reader;
    reader.spareThreads = spareThreads;
    reader.stage = before < nbWorlds ? Stage::valuations : Stage::edges;
    reader.sourceSet = false;
    reader.targetSet = false;
    const char* text = block.bytes.data();
    const char* end = text + block.bytes.size();
    reader.addedLineFeed = block.lineFeedAdded ? end - 1 : nullptr;
    reader.readRun(text, end);
    part.edges.markTargets(); // here rather than on the main thread, which joins the blocks
}

// Adds the first block in flight to the model, as if its lines had been read here; false when
// one of them ends the reading.
bool SolutionReader::joinFirst(std::deque<Block>& blocks,
                               std::vector<Spare>& spare) {
    Block& block = blocks.front();
    block.read.get(); // what the reading threw, such as bad_alloc, is thrown here
    const uint64_t blockBegin = fileEnd;
    if (block.range && !block.bytes.empty())
        fileEnd = block.rangeRead.end;
    fileEnded = fileEnded || (block.range && block.rangeRead.inputEnded);
    const SolutionReader& reader = *block.reader;
    Kripke& part = *block.part;
    for (const OpenEdge& open : reader.openEdges) {
        const uint32_t source = open.sourceSet ? open.source : edgeSource;
        if (source < model.nbWorlds)
            model.edges.add(source, open.targetSet ? open.target : edgeTarget);
    }
    // The edges and worlds so far foretell those of the rest of the file; a line takes two
    // bytes at least.
    std::size_t expectedEdges = 0;
    if (fileSize > fileEnd && stage == Stage::edges && fileEnd > edgesFrom)
        expectedEdges = std::size_t(std::min(
            double(fileSize / 2), double(model.edges.nbEdges() + part.edges.nbEdges()) *
                                      double(fileSize - edgesFrom) / double(fileEnd - edgesFrom)));
    const std::size_t expectedWorlds =
        std::size_t(std::min<uint64_t>(model.nbWorlds, fileSize / 2));
    part.edges.appendTo(model.edges, expectedEdges);
    model.valuations.append(part.valuations, expectedWorlds);
    model.nbValuationLines = part.nbValuationLines;
    model.nbEdgeLines += part.nbEdgeLines;
    if (model.nbValuationLines == model.nbWorlds && stage != Stage::edges) {
        stage = Stage::edges;
        edgesFrom = blockBegin;
    }
    edgeSource = reader.sourceSet ? reader.edgeSource : edgeSource;
    edgeTarget = reader.targetSet ? reader.edgeTarget : edgeTarget;
    satisfiable = satisfiable || reader.satisfiable;
    const bool unsatisfiable = part.outcome == Kripke::Outcome::unsatisfiable;
    spare.push_back(Spare{std::move(block.bytes), std::move(block.part)});
    blocks.pop_front();
    if (unsatisfiable)
        endUnsatisfiable();
    return !unsatisfiable;
}

// Reads the line from text to its line feed at lineEnd; false when the line ends the reading.
inline bool SolutionReader::readLine(const char* text, const char* lineEnd) {
    if (*text == 'c')
        return true;
    // Without an observer, readRun tried the usual edge line already.
    if (*text == 'v' && stage == Stage::edges && model.lineObserver != nullptr &&
        readUsualEdge(text) != nullptr)
        return true;
    if (*text == 'v' && stage == Stage::valuations) {
        bool mayHoldStatus;
        if (std::size_t(lineEnd - text) < LongValuationLine::minimalBytes) {
            valuationReader.readLine(text + 1, lineEnd, model.valuations);
            mayHoldStatus = holdsS(text, lineEnd);
        } else {
            mayHoldStatus = readLongValuation(text, lineEnd);
        }
        if (++model.nbValuationLines == model.nbWorlds)
            stage = Stage::edges;
        return !mayHoldStatus || noteStatus(text, lineEnd);
    }
    if (!noteStatus(text, lineEnd))
        return false;
    // A line feed forms a token when a space precedes it; one the input lacked does not.
    const char* tokensEnd = lineEnd == addedLineFeed ? lineEnd : lineEnd + 1;
    if (*text == 'v' && stage == Stage::edges) {
        readEdge(text + 1, tokensEnd);
    } else if (*text == 'v') {
        if (!readHeader(text + 1, tokensEnd)) {
            model.outcome = Kripke::Outcome::noModel;
            ending = 0;
            return false;
        }
        stage = Stage::valuations;
    }
    return true;
}

// Whether the line holds an 's', sought once for many lines: lines of numbers seldom hold one.
inline bool SolutionReader::holdsS(const char* text, const char* lineEnd) {
    if (nextS == nullptr || nextS < text) {
        const void* s = std::memchr(text, 's', std::size_t(currentRunEnd - text));
        nextS = s != nullptr ? static_cast<const char*>(s) : currentRunEnd;
    }
    return nextS < lineEnd;
}

// A valuation line too long for one thread, on the threads spare now; alone when none is.
bool SolutionReader::readLongValuation(const char* text, const char* lineEnd) {
    if (spareThreads == nullptr) { // a line before any block: the threads were not counted yet
        fitToMachine();
        spareThreads = std::make_shared<SpareThreads>(parallel.nbWorkers);
    }
    const SpareThreads::Lease taken(*spareThreads);
    if (taken.size() == 0) {
        valuationReader.readLine(text + 1, lineEnd, model.valuations);
        return holdsS(text, lineEnd);
    }
    return LongValuationLine::read(text + 1, lineEnd, model.valuations, taken.size());
}

// An edge line with both its ends: the edge is kept when its source is a world.
inline void SolutionReader::addWholeEdge(uint32_t source, uint32_t target) {
    ++model.nbEdgeLines;
    if (source < model.nbWorlds)
        model.edges.add(source, target);
}

// The usual edge line, "v r wSOURCE wTARGET": a one-byte first token, then ends written as one
// byte and digits, and the line feed (or CR and line feed) right after the target's digits.
// Such a line cannot hold a status text. Gives its line feed, which it finds itself; nullptr,
// and nothing read, for another shape (a minus sign, say): the general rule then reads it.
const char* SolutionReader::readUsualEdge(const char* text) {
    if (text[1] != ' ' || text[2] == ' ' || text[2] == '\n' || text[3] != ' ')
        return nullptr;
    uint32_t source, target;
    const char* at = readUsualEnd(text + 4, source);
    if (at == nullptr || *at != ' ')
        return nullptr;
    at = readUsualEnd(at + 1, target);
    if (at == nullptr || (*at != '\n' && (*at != '\r' || at[1] != '\n')))
        return nullptr;
    edgeSource = source;
    edgeTarget = target;
    sourceSet = true;
    targetSet = true;
    addWholeEdge(source, target);
    return *at == '\n' ? at : at + 1;
}

// Notes the status text the line may hold; false when it says the formula is unsatisfiable.
bool SolutionReader::noteStatus(const char* text, const char* lineEnd) {
    const Status status = statusOf(text, lineEnd);
    if (status == Status::unsatisfiable) {
        endUnsatisfiable();
        return false;
    }
    satisfiable = satisfiable || status == Status::satisfiable;
    return true;
}

void SolutionReader::endUnsatisfiable() {
    model.outcome = Kripke::Outcome::unsatisfiable;
    ending = 0;
}

// header ::= 'v' nbVariables nbWorlds { ignored }; both counts must be positive.
bool SolutionReader::readHeader(const char* text, const char* end) {
    LineTokens tokens(text, end);
    int32_t counts[2] = {0, 0};
    for (int32_t& count : counts) {
        std::optional<std::string_view> token = tokens.next();
        if (!token)
            break;
        const char* at = token->data();
        count = NumberReader::read(at, token->data() + token->size());
    }
    model.declaredVariables = counts[0] > 0 ? uint32_t(counts[0]) : 0;
    model.declaredWorlds = counts[1] > 0 ? uint32_t(counts[1]) : 0;
    if (counts[0] <= 0 || counts[1] <= 0)
        return false;
    model.nbVariables = uint32_t(counts[0]);
    model.nbWorlds = uint32_t(counts[1]);
    model.valuations.expectVariables(model.nbVariables);
    return true;
}

// edge ::= 'v' ignored [ source [ target { ignored } ] ]; a missing end keeps the last one.
void SolutionReader::readEdge(const char* text, const char* end) {
    LineTokens tokens(text, end);
    tokens.next();
    if (std::optional<std::string_view> source = tokens.next()) {
        edgeSource = readEdgeEnd(*source);
        sourceSet = true;
        if (std::optional<std::string_view> target = tokens.next()) {
            edgeTarget = readEdgeEnd(*target);
            targetSet = true;
        }
    }
    addEdge();
}

void SolutionReader::addEdge() {
    if (!sourceSet || !targetSet) {
        ++model.nbEdgeLines;
        openEdges.push_back(OpenEdge{edgeSource, edgeTarget, sourceSet, targetSet});
        return;
    }
    addWholeEdge(edgeSource, edgeTarget);
}
