#include "model/EdgeIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <vector>

#include <sys/mman.h>

#include "support/WorkerThreads.h"

namespace {

// A dense table may hold this many entries per edge, plus a fixed slack.
bool isCompact(uint64_t nbEntries, uint64_t nbEdges) {
    return nbEntries <= 2 * nbEdges + 4096;
}

// Runs work(slice) for every slice, the first here and the others on the threads, and waits
// for all of them; what one throws is thrown here.
template <typename Work> void onSlices(WorkerThreads& threads, unsigned nbSlices, Work work) {
    std::vector<std::future<void>> done;
    for (unsigned slice = 1; slice < nbSlices; ++slice)
        done.push_back(threads.run([&work, slice] { work(slice); }));
    work(0u);
    for (std::future<void>& other : done)
        other.get();
}

// How many slices the edges are cut into on nbThreads threads, when each slice needs
// bytesPerSlice of its own: slices of many edges, and all they need at most 2 bytes per edge.
unsigned nbSlicesFor(std::size_t nbEdges, std::size_t nbThreads, std::size_t bytesPerSlice) {
    constexpr std::size_t minimalEdgesPerSlice = std::size_t(1) << 18;
    if (nbThreads == 0 || nbEdges < 2 * minimalEdgesPerSlice)
        return 1;
    return unsigned(std::max<std::size_t>(
        1, std::min<std::size_t>({nbThreads + 1, nbEdges / minimalEdgesPerSlice,
                                  2 * nbEdges / std::max<std::size_t>(1, bytesPerSlice)})));
}

// The targets land all over the grouped array: pages of 2 MiB instead of 4 KiB fault in far
// fewer times, and far fewer of them are to be translated. Only whole large pages inside the
// array are asked for, and the system may refuse them.
void askForLargePages(void* begin, std::size_t nbBytes) {
#ifdef MADV_HUGEPAGE
    const uintptr_t large = uintptr_t(1) << 21;
    const uintptr_t from = (uintptr_t(begin) + large - 1) & ~(large - 1);
    const uintptr_t to = (uintptr_t(begin) + nbBytes) & ~(large - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)nbBytes;
#endif
}

// The largest of nbValues values (at least one), which valuesIn(first, last, work) hands to
// work(values, count) stretch by stretch; on threads, slice by slice, when they are many.
template <typename ValuesIn>
uint32_t largestOf(std::size_t nbValues, WorkerThreads& threads, ValuesIn valuesIn) {
    const unsigned nbSlices = nbSlicesFor(nbValues, threads.size(), 0);
    std::vector<uint32_t> largest(nbSlices, 0);
    onSlices(threads, nbSlices, [&](unsigned slice) {
        valuesIn(nbValues * slice / nbSlices, nbValues * (slice + 1) / nbSlices,
                 [&](const uint32_t* values, std::size_t count) {
                     largest[slice] =
                         std::max(largest[slice], *std::max_element(values, values + count));
                 });
    });
    return *std::max_element(largest.begin(), largest.end());
}

// Marks a world reached in the word of seen that holds its bit; again takes the bit when seen
// had it already.
inline void markReached(uint64_t* seen, uint64_t* again, std::size_t word, uint64_t bit) {
    again[word] |= seen[word] & bit;
    seen[word] |= bit;
}

} // namespace

// What each slice of the targets saw, and saw again, below nbBits in two bit tables, and the
// targets it saw from nbBits on: a target one slice saw is shared when another saw it too.
struct EdgeIndex::TargetMarks {
    uint64_t nbBits;
    std::size_t nbWords;
    GrowingArray<uint64_t> bits; // of slice k: seen, then seen again, from 2k * nbWords
    std::vector<GrowingArray<uint32_t>> beyond;

    // The tables of each slice are cleared on its own thread, by clear, before it marks.
    TargetMarks(uint64_t nbBits, unsigned nbSlices)
        : nbBits(nbBits), nbWords(std::size_t((nbBits + 63) / 64)), beyond(nbSlices) {
        bits.appendUninitialized(2 * nbWords * nbSlices);
    }
    void clear(unsigned slice) {
        std::memset(bits.data() + 2 * nbWords * slice, 0, 2 * nbWords * sizeof(uint64_t));
    }
    static std::size_t bytesPerSlice(uint64_t nbBits) {
        return 16 * std::size_t((nbBits + 63) / 64);
    }

    void mark(unsigned slice, const uint32_t* targetOf, std::size_t count) {
        // Bounds and tables in locals: what the loop stores could otherwise alias them, and
        // they would be read again on every edge.
        uint64_t* seen = bits.data() + 2 * nbWords * slice;
        uint64_t* again = seen + nbWords;
        const uint64_t limit = nbBits;
        for (std::size_t i = 0; i < count; ++i) {
            const uint32_t target = targetOf[i];
            if (target < limit)
                markReached(seen, again, target >> 6, uint64_t(1) << (target & 63));
            else
                beyond[slice].push(target);
        }
    }
};

// While edges come in order: a source past the indexed worlds opens its run, if the index
// stays compact; any other leaves the order for good.
void EdgeIndex::addForAnotherWorld(uint32_t source, uint32_t target) {
    const std::size_t nbIndexed = offsets.size();
    if (source >= nbIndexed && isCompact(uint64_t(source) + 1, targets.size())) {
        while (offsets.size() <= source)
            offsets.push(targets.size());
        targets.push(target);
        return;
    }
    keepSources();
    sources.push(source);
    targets.push(target);
}

// Leaves the in-order index for the source of every edge so far.
void EdgeIndex::keepSources() {
    std::size_t nbIndexed = offsets.size();
    uint32_t* sourceOf = sources.appendZeros(targets.size());
    for (std::size_t world = 0; world < nbIndexed; ++world) {
        uint64_t end = world + 1 < nbIndexed ? offsets[world + 1] : targets.size();
        std::fill(sourceOf + offsets[world], sourceOf + end, uint32_t(world));
    }
    offsets.release();
    inOrder = false;
    giveUpMarks();
}

void EdgeIndex::keepArrivalOrder() {
    inOrder = false;
}

void EdgeIndex::makeRoomFor(std::size_t nbEdges) {
    sources.reserveIfPossible(sources.size() + nbEdges);
    targets.reserveIfPossible(targets.size() + nbEdges);
}

void EdgeIndex::markTargets() {
    marked = false;
    seenBits.truncate(0);
    sharedBits.truncate(0);
    const std::size_t count = targets.size();
    const uint32_t* target = targets.data();
    // Sources out of order take the whole out of its order: it finds the shared worlds itself.
    if (!std::is_sorted(sources.data(), sources.data() + count))
        return;
    targetsRising = std::adjacent_find(target, target + count, std::greater_equal<uint32_t>()) ==
                    target + count;
    if (!targetsRising) { // a rising part needs no marks: its targets tell
        const auto [least, most] = std::minmax_element(target, target + count);
        firstMarkedWord = *least >> 6;
        const std::size_t nbWords = (*most >> 6) - firstMarkedWord + 1;
        if (!isCompact(64 * uint64_t(nbWords), count))
            return;
        uint64_t* seen = seenBits.appendZeros(nbWords);
        uint64_t* again = sharedBits.appendZeros(nbWords);
        for (std::size_t i = 0; i < count; ++i)
            markReached(seen, again, (target[i] >> 6) - firstMarkedWord,
                        uint64_t(1) << (target[i] & 63));
    }
    marked = true;
}

void EdgeIndex::appendTo(EdgeIndex& whole, std::size_t expectedEdges) {
    const std::size_t nbOwn = targets.size();
    const std::size_t firstOfPart = whole.targets.size();
    const std::size_t nbIndexed =
        whole.inOrder ? whole.appendInOrder(sources.data(), targets.data(), nbOwn, expectedEdges)
                      : 0;
    if (whole.inOrder)
        whole.takeMarks(*this, firstOfPart, expectedEdges);
    if (nbIndexed < nbOwn) { // out of order, or the order broke inside this index
        const std::size_t nbLeft = nbOwn - nbIndexed;
        whole.sources.reserveForMore(nbLeft, expectedEdges);
        whole.targets.reserveForMore(nbLeft, expectedEdges);
        std::memcpy(whole.sources.appendFaultedIn(nbLeft), sources.data() + nbIndexed,
                    nbLeft * sizeof(uint32_t));
        std::memcpy(whole.targets.appendFaultedIn(nbLeft), targets.data() + nbIndexed,
                    nbLeft * sizeof(uint32_t));
    }
    sources.truncate(0);
    targets.truncate(0);
    marked = false;
    seenBits.release();
    sharedBits.release();
}

// Grows the marks of a whole to nbWords words, as long as they take no more than a dense
// table may for the edges so far; else they are given up.
bool EdgeIndex::coverMarks(std::size_t nbWords, std::size_t expectedEdges) {
    if (marksGivenUp)
        return false;
    if (nbWords > seenBits.size()) {
        if (!isCompact(64 * uint64_t(nbWords), targets.size())) {
            giveUpMarks();
            return false;
        }
        // Targets about as many as the edges, as in a tree listed in order: the marks grow
        // to their size at once instead of being copied as they grow.
        seenBits.reserveForMore(nbWords - seenBits.size(), (expectedEdges + 63) / 64);
        seenBits.appendZeros(nbWords - seenBits.size());
    }
    return true;
}

// Adds the bits of worlds reached again to a word of a whole's marks. The table of those
// grows only as far as they go: a tree has none.
void EdgeIndex::markShared(std::size_t word, uint64_t bits) {
    if (bits == 0)
        return;
    if (word >= sharedBits.size()) {
        sharedBits.reserveForMore(word + 1 - sharedBits.size(), seenBits.size());
        sharedBits.appendZeros(word + 1 - sharedBits.size());
    }
    sharedBits[word] |= bits;
}

// Marks the targets of a whole from the first unmarked one up to upTo, one by one: those added
// to it rather than appended, and those of a part that kept no marks.
void EdgeIndex::markOwnTargets(std::size_t upTo, std::size_t expectedEdges) {
    if (marksGivenUp)
        return;
    for (; nbMarked < upTo; ++nbMarked) {
        const uint32_t target = targets[nbMarked];
        if (targetsRising) {
            if (nbMarked == 0 || target > largestTarget) {
                largestTarget = target;
                continue;
            }
            leaveRising(expectedEdges);
        }
        const std::size_t word = target >> 6;
        if (!coverMarks(word + 1, expectedEdges))
            return;
        const uint64_t bit = uint64_t(1) << (target & 63);
        markShared(word, seenBits[word] & bit);
        seenBits[word] |= bit;
    }
}

// A target not above those before it: the marks of those before, each reached once, are made.
void EdgeIndex::leaveRising(std::size_t expectedEdges) {
    targetsRising = false;
    if (nbMarked == 0 || !coverMarks(std::size_t(largestTarget >> 6) + 1, expectedEdges))
        return;
    for (std::size_t i = 0; i < nbMarked; ++i)
        seenBits[targets[i] >> 6] |= uint64_t(1) << (targets[i] & 63);
}

// Adds the marks of a part whose targets a whole in order appended from firstOfPart on.
void EdgeIndex::takeMarks(const EdgeIndex& part, std::size_t firstOfPart,
                          std::size_t expectedEdges) {
    markOwnTargets(firstOfPart, expectedEdges);
    if (!part.marked)
        giveUpMarks();
    if (marksGivenUp || firstOfPart == targets.size())
        return;
    if (part.targetsRising) { // it kept no marks: its targets, appended here, tell
        if (targetsRising && (nbMarked == 0 || targets[firstOfPart] > largestTarget)) {
            largestTarget = targets.back();
            nbMarked = targets.size();
        } else {
            markOwnTargets(targets.size(), expectedEdges);
        }
        return;
    }
    if (targetsRising)
        leaveRising(expectedEdges);
    const std::size_t nbWords = part.seenBits.size();
    if (!coverMarks(part.firstMarkedWord + nbWords, expectedEdges))
        return;
    uint64_t* seen = seenBits.data() + part.firstMarkedWord;
    for (std::size_t word = 0; word < nbWords; ++word) {
        markShared(part.firstMarkedWord + word,
                   part.sharedBits[word] | (seen[word] & part.seenBits[word]));
        seen[word] |= part.seenBits[word];
    }
    nbMarked = targets.size();
}

void EdgeIndex::giveUpMarks() {
    marksGivenUp = true;
    seenBits.release();
    sharedBits.release();
}

// Tells whether the marks gathered from the parts, and those of the targets added since, give
// the shared worlds, all below 64 times the words of sharedBits; else they are given up, for
// finish to find them.
bool EdgeIndex::finishMarks() {
    if (nbMarked == 0)
        giveUpMarks();
    markOwnTargets(targets.size(), 0);
    if (marksGivenUp)
        return false;
    nbSharedBits = 64 * uint64_t(sharedBits.size());
    anyShared = !sharedBits.empty();
    seenBits.release();
    return true;
}

// Indexes the edges while they come in order, run by run of one source, as add would one by
// one; returns how many it indexed. The first edge out of order leaves the order for good.
std::size_t EdgeIndex::appendInOrder(const uint32_t* sourceOf, const uint32_t* targetOf,
                                     std::size_t count, std::size_t expectedEdges) {
    std::size_t nbTargets = targets.size();
    // The worlds indexed so far, per edge, foretell how many more the expected edges open.
    const std::size_t expectedWorlds =
        nbTargets == 0 ? 0
                       : std::size_t(double(offsets.size()) / double(nbTargets) *
                                     double(expectedEdges));
    targets.reserveForMore(count, expectedEdges);
    uint32_t* target = targets.appendFaultedIn(count) - nbTargets;
    uint64_t nbIndexed = offsets.size();
    std::size_t i = 0;
    while (i < count) {
        const uint32_t source = sourceOf[i];
        if (uint64_t(source) + 1 != nbIndexed) {
            if (source < nbIndexed || !isCompact(uint64_t(source) + 1, nbTargets))
                break;
            const std::size_t nbOpened = std::size_t(source + 1 - nbIndexed);
            offsets.reserveForMore(nbOpened, expectedWorlds);
            uint64_t* opened = offsets.appendUninitialized(nbOpened);
            std::fill(opened, offsets.data() + offsets.size(), uint64_t(nbTargets));
            nbIndexed = uint64_t(source) + 1;
        }
        do
            target[nbTargets++] = targetOf[i++];
        while (i < count && sourceOf[i] == source);
    }
    targets.truncate(nbTargets);
    if (i < count)
        keepSources();
    return i;
}

void EdgeIndex::finish(unsigned nbThreads) {
    if (inOrder && finishMarks()) {
        offsets.push(targets.size());
        return;
    }
    // One set of threads serves every pass, and only edges enough for slices start it.
    WorkerThreads threads(nbSlicesFor(nbEdges(), nbThreads, 0) >= 2 ? nbThreads : 0);
    if (inOrder) {
        offsets.push(targets.size());
    } else if (!targets.empty()) { // an index kept in arrival order may have no edge
        const uint32_t largestSource = largestOf(
            sources.size(), threads, [&](std::size_t first, std::size_t last, auto work) {
                work(sources.data() + first, last - first);
            });
        if (isCompact(uint64_t(largestSource) + 2, targets.size())) {
            GrowingArray<uint32_t> arrived[2] = {std::move(sources), std::move(targets)};
            groupCompact(largestSource, arrived[0].data(), arrived[1].data(), arrived[1].size(),
                         threads);
        } else {
            groupSparse();
        }
    }
    findShared(threads);
}

// A counting sort by source: stable, so each world keeps its successors in edge order. The
// grouped targets replace those given.
void EdgeIndex::groupCompact(uint32_t largestSource, const uint32_t* sourceOf,
                             const uint32_t* targetOf, std::size_t nbEdges,
                             WorkerThreads& threads) {
    const std::size_t nbWorlds = std::size_t(largestSource) + 1;
    uint64_t* begin = offsets.appendZeros(nbWorlds + 1);
    GrowingArray<uint32_t> grouped;
    // Every place is written once: its pages are first touched where the targets land, on
    // the threads when there are some.
    uint32_t* place = grouped.appendUninitialized(nbEdges);
    askForLargePages(place, nbEdges * sizeof(uint32_t));
    // Slices of the edges are counted and placed on threads when a count for every slice and
    // world costs little beside the edges themselves.
    const unsigned nbSlices = nbSlicesFor(nbEdges, threads.size(), 8 * nbWorlds);
    if (nbSlices >= 2) {
        scatterInSlices(sourceOf, targetOf, nbEdges, nbWorlds, nbSlices, place, threads);
    } else {
        for (std::size_t i = 0; i < nbEdges; ++i)
            ++begin[sourceOf[i] + 1];
        for (std::size_t world = 0; world < nbWorlds; ++world)
            begin[world + 1] += begin[world];
        for (std::size_t i = 0; i < nbEdges; ++i)
            place[begin[sourceOf[i]]++] = targetOf[i];
        // Each begin now holds the end of its world's run, which is the begin of the next.
        for (std::size_t world = nbWorlds; world > 0; --world)
            begin[world] = begin[world - 1];
        begin[0] = 0;
    }
    targets = std::move(grouped);
}

// The counting sort on threads: each slice of the edges counts its sources, the counts give
// each slice its place in every world's run (slices in edge order), and each slice places its
// targets there. The result is the one a single pass gives.
void EdgeIndex::scatterInSlices(const uint32_t* sourceOf, const uint32_t* targetOf,
                                std::size_t nbEdges, std::size_t nbWorlds, unsigned nbSlices,
                                uint32_t* grouped, WorkerThreads& threads) {
    auto sliceBegin = [&](unsigned slice) { return nbEdges * slice / nbSlices; };
    GrowingArray<uint64_t> counts; // of slice k for world w at k * nbWorlds + w
    uint64_t* count = counts.appendZeros(std::size_t(nbSlices) * nbWorlds);
    onSlices(threads, nbSlices, [&](unsigned slice) {
        uint64_t* own = count + std::size_t(slice) * nbWorlds;
        for (std::size_t i = sliceBegin(slice), last = sliceBegin(slice + 1); i < last; ++i)
            ++own[sourceOf[i]];
    });
    uint64_t* begin = offsets.data();
    uint64_t next = 0;
    for (std::size_t world = 0; world < nbWorlds; ++world) {
        begin[world] = next;
        for (unsigned slice = 0; slice < nbSlices; ++slice) {
            uint64_t& own = count[std::size_t(slice) * nbWorlds + world];
            const uint64_t nbOwn = own;
            own = next;
            next += nbOwn;
        }
    }
    begin[nbWorlds] = next;
    onSlices(threads, nbSlices, [&](unsigned slice) {
        uint64_t* own = count + std::size_t(slice) * nbWorlds;
        for (std::size_t i = sliceBegin(slice), last = sliceBegin(slice + 1); i < last; ++i)
            grouped[own[sourceOf[i]]++] = targetOf[i];
    });
}

void EdgeIndex::groupSparse() {
    GrowingArray<uint64_t> pairs;
    uint64_t* pair = pairs.appendZeros(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
        pair[i] = uint64_t(sources[i]) << 32 | targets[i];
    sources.release();
    std::stable_sort(pair, pair + pairs.size(),
                     [](uint64_t left, uint64_t right) { return left >> 32 < right >> 32; });
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        uint32_t source = uint32_t(pair[i] >> 32);
        if (sources.empty() || sources.back() != source) {
            sources.push(source);
            runBegins.push(i);
        }
        targets[i] = uint32_t(pair[i]);
    }
    runBegins.push(targets.size());
    sparse = true;
}

// The bit tables cover the compact range of targets; the few targets beyond are sorted.
uint64_t EdgeIndex::nbSharedBitsFor(uint32_t largestTarget, std::size_t nbEdges) {
    return std::min(uint64_t(largestTarget) + 1, 2 * uint64_t(nbEdges) + 4096);
}

void EdgeIndex::findShared(WorkerThreads& threads) {
    if (targets.empty())
        return;
    const uint32_t largestTarget =
        largestOf(targets.size(), threads, [&](std::size_t first, std::size_t last, auto work) {
            work(targets.data() + first, last - first);
        });
    const std::size_t nbEdges = targets.size();
    const uint64_t nbBits = nbSharedBitsFor(largestTarget, nbEdges);
    const unsigned nbSlices =
        nbSlicesFor(nbEdges, threads.size(), TargetMarks::bytesPerSlice(nbBits));
    TargetMarks marks(nbBits, nbSlices);
    onSlices(threads, nbSlices, [&](unsigned slice) {
        const std::size_t first = nbEdges * slice / nbSlices;
        marks.clear(slice);
        marks.mark(slice, targets.data() + first, nbEdges * (slice + 1) / nbSlices - first);
    });
    keepShared(marks);
}

void EdgeIndex::keepShared(TargetMarks& marks) {
    const std::size_t nbWords = marks.nbWords;
    const std::size_t nbSlices = marks.beyond.size();
    nbSharedBits = marks.nbBits;
    sharedBits.truncate(0);
    uint64_t* shared = sharedBits.appendZeros(nbWords);
    uint64_t* bits = marks.bits.data();
    uint64_t* seenBefore = bits; // the first slice's seen bits gather those of every slice
    for (std::size_t word = 0; word < nbWords; ++word)
        shared[word] = bits[nbWords + word];
    for (std::size_t slice = 1; slice < nbSlices; ++slice) {
        const uint64_t* seen = bits + 2 * nbWords * slice;
        for (std::size_t word = 0; word < nbWords; ++word) {
            shared[word] |= seen[nbWords + word] | (seenBefore[word] & seen[word]);
            seenBefore[word] |= seen[word];
        }
    }
    for (std::size_t word = 0; word < nbWords; ++word)
        anyShared = anyShared || shared[word] != 0;
    GrowingArray<uint32_t>& all = marks.beyond[0];
    for (std::size_t slice = 1; slice < nbSlices; ++slice)
        for (std::size_t i = 0; i < marks.beyond[slice].size(); ++i)
            all.push(marks.beyond[slice][i]);
    uint32_t* first = all.data();
    uint32_t* last = first + all.size();
    std::sort(first, last);
    for (uint32_t* run = first; run != last;) {
        uint32_t* runEnd = std::upper_bound(run, last, *run);
        if (runEnd - run >= 2) {
            sharedBeyond.push(*run);
            anyShared = true;
        }
        run = runEnd;
    }
}

Successors EdgeIndex::successorsOf(uint32_t world) const {
    uint64_t begin;
    uint64_t end;
    if (!sparse) {
        if (uint64_t(world) + 1 >= offsets.size())
            return Successors{};
        begin = offsets[world];
        end = offsets[std::size_t(world) + 1];
    } else {
        const uint32_t* first = sources.data();
        const uint32_t* last = first + sources.size();
        const uint32_t* found = std::lower_bound(first, last, world);
        if (found == last || *found != world)
            return Successors{};
        std::size_t run = std::size_t(found - first);
        begin = runBegins[run];
        end = runBegins[run + 1];
    }
    uint64_t count = std::min(end - begin, uint64_t(UINT32_MAX)); // the count has 32 bits
    return Successors{targets.data() + begin, uint32_t(count)};
}

bool EdgeIndex::isShared(uint32_t world) const {
    if (world < nbSharedBits)
        return (sharedBits[world >> 6] >> (world & 63) & 1) != 0;
    return std::binary_search(sharedBeyond.data(), sharedBeyond.data() + sharedBeyond.size(),
                              world);
}
