#ifndef MODALCHECK_EDGEINDEX_H
#define MODALCHECK_EDGEINDEX_H

#include <cstddef>
#include <cstdint>

#include "support/GrowingArray.h"
#include "model/Successors.h"

class WorkerThreads;

// The accessibility relation: the successors of each source world, in the order their edges
// came, repetitions kept, in one array grouped by source. Edges that arrive grouped by
// increasing source are indexed as they come; others are grouped once all are known. Both
// the index and the record of targets reached more than once are dense tables when the
// world numbers are compact and sorted tables searched by halving otherwise.
class EdgeIndex {
  public:
    // Appends target to the successors of source.
    void add(uint32_t source, uint32_t target) {
        if (!inOrder) {
            sources.push(source);
            targets.push(target);
        } else if (uint64_t(source) + 1 == offsets.size()) {
            targets.push(target); // one more for the last indexed world
        } else {
            addForAnotherWorld(source, target);
        }
    }
    // Call once, after the last add, before queries. Many edges out of order are grouped on up
    // to nbThreads threads, into the same index.
    void finish(unsigned nbThreads = 0);

    // For an index filled apart and then added to another: call before the first add, and
    // appendTo adds every edge to whole in the order they came, as add would one by one. Then
    // this index is empty, and keeps its memory for another filling. When the arrays of whole
    // grow, they make room for expectedEdges edges in all, if more.
    void keepArrivalOrder();
    // Makes room at once, when the system gives it, for nbEdges more edges kept in arrival
    // order.
    void makeRoomFor(std::size_t nbEdges);
    // After the last add to an index filled apart: when its edges came in order of their
    // sources, marks the worlds its targets reach once and more, if they lie close together.
    // An index in order that every appended part hands such marks to has no shared worlds left
    // to find when it finishes. Unmarked parts only leave that search to finish.
    void markTargets();
    void appendTo(EdgeIndex& whole, std::size_t expectedEdges = 0);

    Successors successorsOf(uint32_t world) const; // empty for a world without edges
    bool isShared(uint32_t world) const;           // two or more edges lead to world
    bool hasSharedWorld() const { return anyShared; } // to any world at all
    std::size_t nbEdges() const { return targets.size(); }
    bool hasDenseIndex() const { return !sparse; } // how the index was built, for tests

  private:
    GrowingArray<uint32_t> targets;
    // Dense index: the successors of world w span offsets[w] to offsets[w + 1]. While edges
    // arrive in order, the last indexed world's run is still open.
    GrowingArray<uint64_t> offsets;
    // Out of order: the source of every target. Sparse index: the sources, sorted, whose
    // successors span runBegins[i] to runBegins[i + 1].
    GrowingArray<uint32_t> sources;
    GrowingArray<uint64_t> runBegins;
    bool inOrder = true;
    bool sparse = false;

    GrowingArray<uint64_t> sharedBits; // one bit per world below nbSharedBits
    uint64_t nbSharedBits = 0;
    GrowingArray<uint32_t> sharedBeyond; // the shared worlds from nbSharedBits on, sorted
    bool anyShared = false;

    // The targets' marks of a part, or those of a whole in order gathered as parts came.
    // While every target is above those before it (a tree listed in order), no world is shared
    // and no marks are kept: the largest target is enough. Else, for a part: the words of
    // sharedBits (reached twice) and seenBits (reached) begin at world 64 * firstMarkedWord;
    // for a whole: they begin at world 0, cover the first nbMarked targets, and sharedBits
    // ends with its last word not zero.
    GrowingArray<uint64_t> seenBits;
    std::size_t firstMarkedWord = 0;
    std::size_t nbMarked = 0;
    bool targetsRising = true;
    uint32_t largestTarget = 0; // whole: of the targets marked, when there are some
    bool marked = false;        // part: by markTargets, until appendTo hands the marks over
    bool marksGivenUp = false;  // whole: a target came that no marks cover

    void addForAnotherWorld(uint32_t source, uint32_t target);
    bool coverMarks(std::size_t nbWords, std::size_t expectedEdges);
    void markShared(std::size_t word, uint64_t bits);
    void markOwnTargets(std::size_t upTo, std::size_t expectedEdges);
    void leaveRising(std::size_t expectedEdges);
    void takeMarks(const EdgeIndex& part, std::size_t firstOfPart, std::size_t expectedEdges);
    void giveUpMarks();
    bool finishMarks();
    std::size_t appendInOrder(const uint32_t* sourceOf, const uint32_t* targetOf,
                              std::size_t count, std::size_t expectedEdges);
    void keepSources();
    struct TargetMarks;
    void groupCompact(uint32_t largestSource, const uint32_t* sourceOf, const uint32_t* targetOf,
                      std::size_t nbEdges, WorkerThreads& threads);
    void scatterInSlices(const uint32_t* sourceOf, const uint32_t* targetOf, std::size_t nbEdges,
                         std::size_t nbWorlds, unsigned nbSlices, uint32_t* grouped,
                         WorkerThreads& threads);
    void groupSparse();
    static uint64_t nbSharedBitsFor(uint32_t largestTarget, std::size_t nbEdges);
    void findShared(WorkerThreads& threads);
    void keepShared(TargetMarks& marks);
};

#endif
