/*
 * Stores the truth values of all worlds one after the other in a single byte arena, with starts
 * marking where each world begins and the last one ends. A world is opened with beginWorld, filled
 * through its run and keepBeyond, and closed with endWorld, which picks one of two layouts. Dense
 * worlds use one signed byte per variable; sparse ones hold sorted literals of four bytes and
 * carry a flag in their start. Worlds must be opened and closed in turn, because the open one is
 * always at the arena's end.
 */
#include "Valuations.h"

#include <algorithm>
#include <cstring>

namespace {

// Negating as unsigned keeps the smallest int32_t defined: it gives 2147483648.
uint32_t magnitude(int32_t literal) {
    return literal < 0 ? uint32_t(0) - uint32_t(literal) : uint32_t(literal);
}

// Clears the top bit of a start, which leaves the plain arena offset.
constexpr uint64_t offsetMask = ~(uint64_t(1) << 63);

} // namespace

void Valuations::expectVariables(uint32_t nbVariables) {
    nbExpected = nbVariables;
}

Valuations::OpenWorld Valuations::beginWorld(std::size_t nbLineBytes) {
    if (starts.empty())
        starts.push(0);
    // Every literal takes at least two bytes of its line, so dense bytes up to this limit stay
    // proportional to the line; beyond it the world's values are kept sparse.
    denseLimit = 2 * uint64_t(nbLineBytes) + 64;
    // With 1000 variables expected, a line of 10 bytes has a limit of 84 and so gets a run of 84
    // bytes.
    uint32_t nbRun = uint32_t(std::min(uint64_t(nbExpected), denseLimit));
    return OpenWorld{arena.appendZeros(nbRun), nbRun};
}

// For literals whose variable lies past the end of the open run; endWorld relies on this when it
// extends the run.
void Valuations::keepBeyond(int32_t literal) {
    beyond.push(literal);
}

void Valuations::endWorld(OpenWorld world) {
    // Trailing zeros are not stored, since valueOf answers 0 past the end of a dense world anyway.
    uint32_t largest = world.nbRun;
    while (largest > 0 && world.run[largest - 1] == 0)
        --largest;
    if (beyond.empty()) {
        closeDense(largest);
        return;
    }
    for (std::size_t i = 0; i < beyond.size(); ++i)
        largest = std::max(largest, magnitude(beyond[i]));
    if (largest <= denseLimit) {
        std::size_t first = arena.size() - world.nbRun;
        arena.appendZeros(largest - world.nbRun);
        // Appending may have moved the arena's bytes, so the run is located again by its offset
        // instead of through world.run.
        int8_t* run = arena.data() + first;
        // Going in arrival order lets the last literal of a repeated variable win, as it does in
        // closeSparse.
        for (std::size_t i = 0; i < beyond.size(); ++i)
            run[magnitude(beyond[i]) - 1] = beyond[i] < 0 ? -1 : 1;
        closeDense(largest);
    } else {
        closeSparse(world);
    }
    beyond.truncate(0);
}

void Valuations::closeDense(uint32_t largestVariable) {
    arena.truncate(starts.back() + largestVariable);
    // Later worlds get a run at least this long, within their own limit, so fewer literals go
    // through beyond. closeSparse leaves the expectation alone, so one very distant variable does
    // not enlarge them.
    nbExpected = std::max(nbExpected, largestVariable);
    starts.push(arena.size());
}

// The open run holds the values below its end, already one per variable; the literals beyond
// it are sorted by variable, keeping the last of each.
void Valuations::closeSparse(OpenWorld world) {
    sorted.truncate(0);
    for (uint32_t variable = 1; variable <= world.nbRun; ++variable)
        if (world.run[variable - 1] != 0)
            sorted.push(world.run[variable - 1] < 0 ? -int32_t(variable) : int32_t(variable));
    int32_t* first = beyond.data();
    int32_t* last = first + beyond.size();
    // The sort must be stable: for 9, -9 the order of arrival survives, and the loop below keeps
    // -9.
    std::stable_sort(first, last, [](int32_t left, int32_t right) {
        return magnitude(left) < magnitude(right);
    });
    for (int32_t* literal = first; literal != last; ++literal)
        if (literal + 1 == last || magnitude(literal[1]) != magnitude(*literal))
            sorted.push(*literal);
    std::size_t begin = starts.back();
    // The run can be dropped only now that its values have been copied to sorted; the records take
    // its place.
    arena.truncate(begin);
    int8_t* run = arena.appendZeros(sorted.size() * sizeof(int32_t));
    if (!sorted.empty())
        std::memcpy(run, sorted.data(), sorted.size() * sizeof(int32_t));
    starts.back() |= sparseFlag;
    starts.push(arena.size());
}

int Valuations::valueOf(std::size_t world, int32_t variable) const {
    if (world >= nbStoredWorlds() || variable <= 0)
        return 0;
    uint64_t start = starts[world];
    // The end is the next world's start, which carries the flag if that world is sparse, so it has
    // to be masked too.
    uint64_t end = starts[world + 1] & offsetMask;
    if ((start & sparseFlag) == 0) {
        uint64_t index = uint64_t(variable) - 1;
        return index < end - start ? arena[start + index] : 0;
    }
    start &= offsetMask;
    return sparseValue(arena.data() + start, (end - start) / sizeof(int32_t), uint32_t(variable));
}

bool Valuations::isDense(std::size_t world) const {
    return world < nbStoredWorlds() && (starts[world] & sparseFlag) == 0;
}

int Valuations::sparseValue(const int8_t* run, std::size_t nbRecords, uint32_t variable) {
    std::size_t low = 0;
    std::size_t high = nbRecords;
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        int32_t literal;
        // Records lie at arbitrary byte offsets in the arena, so they are copied out instead of
        // being read through an int32_t pointer.
        std::memcpy(&literal, run + middle * sizeof(int32_t), sizeof(int32_t));
        uint32_t current = magnitude(literal);
        if (current == variable)
            return literal > 0 ? 1 : -1;
        if (current < variable)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}
