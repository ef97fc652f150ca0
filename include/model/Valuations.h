#ifndef MODALCHECK_VALUATIONS_H
#define MODALCHECK_VALUATIONS_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/GrowingArray.h"

// The values of the variables in the worlds that got a valuation line, world 0 first. Each
// world keeps what its own line stored, in one shared arena: a dense run of two bits per
// variable up to the largest one it named (whether it has a value, and whether that value is
// false), or, when that variable lies far beyond what the line's length could fill, a
// run of its literals. Variables beyond what a world stored have no value there. The world
// being read takes one byte per variable, in a buffer used again for the next one.
class Valuations {
  public:
    // The variable a literal names: its magnitude, INT32_MIN's included.
    static uint32_t variableOf(int32_t literal) {
        return literal < 0 ? uint32_t(0) - uint32_t(literal) : uint32_t(literal);
    }

    void expectVariables(uint32_t nbVariables); // the dense run a world starts with, at most

    // The dense run of the world being stored, one byte per variable (+1, -1, or 0 for no
    // value), held by the reader while it reads the line: run[v] for variable v from 1 to
    // nbRun. run[0] takes what a literal 0 stores, so that storing needs no test for it.
    struct OpenWorld {
        int8_t* run;
        uint32_t nbRun;
    };

    // Opens the valuation of the next world, whose line has nbLineBytes bytes.
    OpenWorld beginWorld(std::size_t nbLineBytes);

    // Gives variable (at least 1) a value in the open world; a later value overrides.
    void set(const OpenWorld& world, uint32_t variable, bool negative) {
        const int sign = 1 - 2 * int(negative); // by product: a choice would be mispredicted
        if (variable <= world.nbRun)
            world.run[variable] = int8_t(sign);
        else
            setBeyond(sign * int32_t(variable), variable);
    }

    // Closes the open world; no variable above largestInRun has a value in its run.
    void endWorld(OpenWorld world, uint32_t largestInRun);

    // Makes room at once, when the system gives it, for nbWorlds worlds whose lines take
    // nbLineBytes bytes in all: the runs of such lines seldom take more than their bytes.
    void makeRoomFor(std::size_t nbWorlds, std::size_t nbLineBytes);

    // Appends the worlds of later, which was filled on its own from the world after the last
    // one here, and empties it, keeping its memory for another such filling. When the arrays
    // grow, they make room for expectedWorlds worlds in all, if more, about as large as those
    // so far.
    void append(Valuations& later, std::size_t expectedWorlds = 0);

    std::size_t nbStoredWorlds() const { return starts.empty() ? 0 : starts.size() - 1; }

    // +1 true, -1 false, 0 no value (also for a world without a stored line, or variable <= 0).
    // A dense run is read here, inline; a sparse one is searched out of line.
    int valueOf(std::size_t world, int32_t variable) const {
        if (world >= nbStoredWorlds() || variable <= 0)
            return 0;
        const uint64_t start = starts[world];
        if ((start & sparseFlag) != 0)
            return sparseValueOf(start, starts[world + 1] & ~flags, uint32_t(variable));
        const uint64_t index = uint64_t(variable) - 1;
        const uint64_t nbPlaneBytes = ((starts[world + 1] & ~flags) - start) / 2;
        if (index / 8 >= nbPlaneBytes)
            return 0;
        const uint8_t* known = reinterpret_cast<const uint8_t*>(arena.data()) + start;
        const unsigned bit = unsigned(index % 8);
        if ((known[index / 8] >> bit & 1) == 0)
            return 0;
        return (known[nbPlaneBytes + index / 8] >> bit & 1) != 0 ? -1 : 1;
    }

    std::size_t nbValuesOf(std::size_t world) const; // the variables it gives a value
    bool isDense(std::size_t world) const; // how a stored world keeps its values, for tests
    std::size_t nbArenaBytes() const { return arena.size(); } // what all runs take together

  private:
    static constexpr uint64_t sparseFlag = uint64_t(1) << 63;
    static constexpr uint64_t narrowFlag = uint64_t(1) << 62; // of a sparse run of 16-bit records
    static constexpr uint64_t flags = sparseFlag | narrowFlag;
    static constexpr uint32_t largestNarrow = 32767;
    static constexpr std::size_t nbUnsortedRecords = 16;

    GrowingArray<int8_t> arena;
    // The run of world w spans starts[w] to starts[w + 1] in the arena (flag bits masked off).
    // A dense run is two planes of one bit per variable, 8 to a byte: first whether each
    // variable has a value, then whether it is false. The flag of starts[w] marks a sparse run
    // of literals instead: up to nbUnsortedRecords of them in line order, the last of a
    // variable counting; more sorted by variable, one for each. They take 16 bits each when
    // the world names no variable above largestNarrow (its second flag), else 32.
    GrowingArray<uint64_t> starts;

    uint32_t nbExpected = 0;
    uint64_t denseLimit = 0;      // the largest variable the open world may keep densely
    struct Release {
        void operator()(int8_t* bytes) const { std::free(bytes); }
    };
    // The run of the open world from its byte leadBytes on, zero bytes after it: nbOpenBytes
    // of the allocation from its first page on.
    static constexpr std::size_t leadBytes = 64;
    static constexpr uintptr_t pageBytes = 4096;
    std::unique_ptr<int8_t, Release> allocation;
    std::size_t nbOpenBytes = 0;
    int8_t* open() const { return fromFirstPage(allocation.get()); }
    static int8_t* fromFirstPage(int8_t* bytes) {
        return bytes + (pageBytes - reinterpret_cast<uintptr_t>(bytes) % pageBytes) % pageBytes;
    }
    // The literals of the open world above its run stand at the end of the arena, from where
    // the world starts on, 32 bits each in line order: a sparse run of them is kept there.
    uint32_t largestBeyond = 0;   // of their variables
    GrowingArray<int32_t> sorted; // scratch for a sparse run of many records

    void setBeyond(int32_t literal, uint32_t variable) {
        std::memcpy(arena.appendUninitialized(sizeof literal), &literal, sizeof literal);
        largestBeyond = variable > largestBeyond ? variable : largestBeyond;
    }
    void openRunAtLeast(uint32_t nbVariables);
    __attribute__((noinline)) void growOpenRun(std::size_t wanted);
    void closeDense(int8_t* run, uint32_t largestVariable);
    void closeSparse(int8_t* run, uint32_t largestInRun, uint32_t largest);
    __attribute__((noinline)) void appendRunValues(int8_t* run, uint32_t largestInRun);
    __attribute__((noinline)) void sortRecords(std::size_t from, std::size_t nbFar);
    void narrowRecords(std::size_t from);
    int sparseValueOf(uint64_t start, uint64_t end, uint32_t variable) const;
    template <typename Record>
    static int sparseValue(const int8_t* run, std::size_t nbRecords, uint32_t variable);
    template <typename Record>
    static std::size_t nbSparseValues(const int8_t* run, std::size_t nbRecords);
};

#endif
