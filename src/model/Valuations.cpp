#include "model/Valuations.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "answer/ByteMask.h"

namespace {

// Zero bytes the open run keeps after its end, so that packing reads whole groups of eight.
constexpr std::size_t packedBytes = 8;

// The bits set in a word, counted in pairs, fours and bytes at once, then summed by a product.
std::size_t nbBitsOf(uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return std::size_t((bits * 0x0101010101010101u) >> 56);
}

// Bit 0 of each byte of eight, byte i giving bit i: the product puts each at bit 56 + i.
uint8_t gatherLowBits(uint64_t eight) {
    return uint8_t(((eight & 0x0101010101010101u) * 0x0102040810204080u) >> 56);
}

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
    uint32_t nbRun = uint32_t(std::min(uint64_t(nbExpected), denseLimit));
    openRunAtLeast(nbRun);
    return OpenWorld{open() + leadBytes - 1, nbRun};
}

void Valuations::endWorld(OpenWorld world, uint32_t largestInRun) {
    const std::size_t from = starts.back(); // where the literals beyond the run stand
    if (arena.size() == from) {
        closeDense(world.run + 1, largestInRun);
        return;
    }
    const uint32_t largest = std::max(largestInRun, largestBeyond);
    largestBeyond = 0;
    if (largest <= denseLimit) {
        openRunAtLeast(largest);
        int8_t* run = open() + leadBytes;
        for (std::size_t at = from; at < arena.size(); at += sizeof(int32_t)) {
            int32_t literal;
            std::memcpy(&literal, arena.data() + at, sizeof literal);
            run[Valuations::variableOf(literal) - 1] = literal < 0 ? -1 : 1;
        }
        arena.truncate(from);
        closeDense(run, largest);
    } else {
        closeSparse(world.run + 1, largestInRun, largest);
    }
}

// The open run is zero between worlds: it only grows, with zeros. It lies at the start of a
// page, after its lead, so that the wide stores of a short run never straddle two pages,
// which costs them dearly.
void Valuations::openRunAtLeast(uint32_t nbVariables) {
    const std::size_t wanted = leadBytes + std::size_t(nbVariables) + packedBytes;
    if (wanted > nbOpenBytes)
        growOpenRun(wanted);
}

void Valuations::growOpenRun(std::size_t wanted) {
    std::size_t nbBytes = std::max(wanted, 2 * nbOpenBytes);
    nbBytes = (nbBytes + pageBytes - 1) / pageBytes * pageBytes;
    // calloc leaves the fresh pages of a large run as the system gives them, zero, instead of
    // writing them: those of a long line are first touched where its literals land, on the
    // threads that read it.
    std::unique_ptr<int8_t, Release> fresh(
        static_cast<int8_t*>(std::calloc(nbBytes + pageBytes, 1)));
    if (fresh == nullptr)
        throw std::bad_alloc();
    if (nbOpenBytes > 0)
        std::memcpy(fromFirstPage(fresh.get()), open(), nbOpenBytes);
    allocation = std::move(fresh);
    nbOpenBytes = nbBytes;
}

// Packs the bytes of run, zero from largestVariable on, into planes, and clears them.
void Valuations::closeDense(int8_t* run, uint32_t largestVariable) {
    const std::size_t nbPlaneBytes = (std::size_t(largestVariable) + 7) / 8;
    uint8_t* known = reinterpret_cast<uint8_t*>(arena.appendUninitialized(2 * nbPlaneBytes));
    uint8_t* negative = known + nbPlaneBytes;
    std::size_t at = 0;
#if MODALCHECK_SSE2
    // Sixteen values at once: a value's sign bit tells it is false, and its low bit, shifted
    // to the top of its byte, that it is there.
    for (; at + 2 <= nbPlaneBytes; at += 2) {
        __m128i* sixteen = reinterpret_cast<__m128i*>(run + 8 * at);
        const __m128i values = _mm_loadu_si128(sixteen);
        const unsigned isThere = unsigned(_mm_movemask_epi8(_mm_slli_epi16(values, 7)));
        const unsigned isFalse = unsigned(_mm_movemask_epi8(values));
        known[at] = uint8_t(isThere);
        known[at + 1] = uint8_t(isThere >> 8);
        negative[at] = uint8_t(isFalse);
        negative[at + 1] = uint8_t(isFalse >> 8);
        _mm_storeu_si128(sixteen, _mm_setzero_si128());
    }
#endif
    for (; at < nbPlaneBytes; ++at) {
        uint64_t eight; // the values of eight variables, one byte each: 0, 0x01 or 0xFF
        std::memcpy(&eight, run + 8 * at, sizeof eight);
        if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
            eight = __builtin_bswap64(eight);
        known[at] = gatherLowBits(eight);
        negative[at] = gatherLowBits(eight >> 1);
        std::memset(run + 8 * at, 0, sizeof eight);
    }
    nbExpected = std::max(nbExpected, largestVariable);
    starts.push(arena.size());
}

// The literals beyond the run stand at the arena's end; the few values of the run join them.
// Up to nbUnsortedRecords records are kept as they stand, in line order, and the last of a
// variable is the one looked up: a search by halving would not pay. More are sorted by
// variable, keeping the last of each.
void Valuations::closeSparse(int8_t* run, uint32_t largestInRun, uint32_t largest) {
    const std::size_t from = starts.back();
    const std::size_t nbFar = (arena.size() - from) / sizeof(int32_t);
    if (largestInRun > 0)
        appendRunValues(run, largestInRun);
    if (arena.size() - from > nbUnsortedRecords * sizeof(int32_t))
        sortRecords(from, nbFar);
    starts.back() |= sparseFlag;
    if (largest <= largestNarrow) {
        narrowRecords(from);
        starts.back() |= narrowFlag;
    }
    starts.push(arena.size());
}

// Rewrites the 32-bit records from the arena's byte from on as 16-bit ones, in place: each is
// written below where it was read.
void Valuations::narrowRecords(std::size_t from) {
    const std::size_t nbRecords = (arena.size() - from) / sizeof(int32_t);
    int8_t* const records = arena.data() + from;
    for (std::size_t at = 0; at < nbRecords; ++at) {
        int32_t literal;
        std::memcpy(&literal, records + at * sizeof literal, sizeof literal);
        const int16_t narrow = int16_t(literal);
        std::memcpy(records + at * sizeof narrow, &narrow, sizeof narrow);
    }
    arena.truncate(from + nbRecords * sizeof(int16_t));
}

// Appends the values of the run to the arena as literals, and clears them. The run holds few
// values here: whole words of eight without any are passed over.
void Valuations::appendRunValues(int8_t* run, uint32_t largestInRun) {
    for (uint32_t first = 0; first < largestInRun; first += 8) {
        uint64_t eight;
        std::memcpy(&eight, run + first, sizeof eight);
        if (eight == 0)
            continue;
        for (uint32_t variable = first + 1; variable <= first + 8; ++variable)
            if (run[variable - 1] != 0) {
                const int32_t literal =
                    run[variable - 1] < 0 ? -int32_t(variable) : int32_t(variable);
                std::memcpy(arena.appendUninitialized(sizeof literal), &literal, sizeof literal);
                run[variable - 1] = 0;
            }
    }
}

// Sorts the records from the arena's byte from on by variable, keeping the last of each: the
// first nbFar of them, in line order, then the run's, in order and below them. A line holds few
// far ones, since a sparse world's literals lie far apart, and sorting few by insertion is
// stable.
void Valuations::sortRecords(std::size_t from, std::size_t nbFar) {
    const std::size_t nbRecords = (arena.size() - from) / sizeof(int32_t);
    const std::size_t nbOfRun = nbRecords - nbFar;
    sorted.truncate(0);
    int32_t* const all = sorted.appendUninitialized(nbRecords);
    std::memcpy(all, arena.data() + from + nbFar * sizeof(int32_t), nbOfRun * sizeof(int32_t));
    int32_t* const first = all + nbOfRun;
    int32_t* const last = all + nbRecords;
    std::memcpy(first, arena.data() + from, nbFar * sizeof(int32_t));
    if (nbFar <= 64) {
        for (int32_t* next = first + 1; next < last; ++next) {
            const int32_t literal = *next;
            int32_t* place = next;
            for (; place != first && Valuations::variableOf(place[-1]) > Valuations::variableOf(literal); --place)
                *place = place[-1];
            *place = literal;
        }
    } else {
        std::stable_sort(first, last, [](int32_t left, int32_t right) {
            return Valuations::variableOf(left) < Valuations::variableOf(right);
        });
    }
    int32_t* kept = first;
    for (int32_t* literal = first; literal != last; ++literal)
        if (literal + 1 == last || Valuations::variableOf(literal[1]) != Valuations::variableOf(*literal))
            *kept++ = *literal;
    const std::size_t nbKept = std::size_t(kept - all);
    std::memcpy(arena.data() + from, all, nbKept * sizeof(int32_t));
    arena.truncate(from + nbKept * sizeof(int32_t));
}

void Valuations::makeRoomFor(std::size_t nbWorlds, std::size_t nbLineBytes) {
    starts.reserveIfPossible(starts.size() + nbWorlds + 1);
    arena.reserveIfPossible(arena.size() + nbLineBytes);
}

void Valuations::append(Valuations& later, std::size_t expectedWorlds) {
    if (later.starts.empty())
        return;
    if (starts.empty())
        starts.push(0);
    const std::size_t nbWorldsAfter = starts.size() - 1 + later.starts.size() - 1;
    const std::size_t nbBytesAfter = arena.size() + later.arena.size();
    starts.reserveForMore(later.starts.size() - 1, expectedWorlds + 1);
    if (expectedWorlds > nbWorldsAfter) {
        // A little more than the worlds so far take on average: a last step of growing would
        // cost more than the room left over.
        const double perWorld = double(nbBytesAfter) / double(nbWorldsAfter) * (1 + 1.0 / 32);
        const double expectedBytes = std::min(perWorld * double(expectedWorlds), 0x1p62);
        arena.reserveForMore(later.arena.size(), std::size_t(expectedBytes));
    }
    // The end of the last world here is where the first of later starts, and takes its flags.
    const uint64_t base = starts.back();
    starts.back() |= later.starts[0] & flags;
    uint64_t* moved = starts.appendFaultedIn(later.starts.size() - 1);
    for (std::size_t world = 1; world < later.starts.size(); ++world)
        moved[world - 1] = later.starts[world] + base;
    if (!later.arena.empty())
        std::memcpy(arena.appendFaultedIn(later.arena.size()), later.arena.data(),
                    later.arena.size());
    nbExpected = std::max(nbExpected, later.nbExpected);
    later.starts.truncate(0); // its memory is kept for the next block it reads
    later.arena.truncate(0);
}

// The sparse run of a world from start (flags included) to end.
int Valuations::sparseValueOf(uint64_t start, uint64_t end, uint32_t variable) const {
    const uint64_t from = start & ~flags;
    const int8_t* const run = arena.data() + from;
    const std::size_t nbBytes = end - from;
    if ((start & narrowFlag) != 0)
        return sparseValue<int16_t>(run, nbBytes / sizeof(int16_t), variable);
    return sparseValue<int32_t>(run, nbBytes / sizeof(int32_t), variable);
}

std::size_t Valuations::nbValuesOf(std::size_t world) const {
    if (world >= nbStoredWorlds())
        return 0;
    const uint64_t start = starts[world];
    const uint64_t end = starts[world + 1] & ~flags;
    const uint64_t from = start & ~flags;
    if ((start & sparseFlag) == 0) { // one bit for each variable with a value, in the first plane
        std::size_t count = 0;
        const uint64_t planeEnd = from + (end - from) / 2;
        for (uint64_t at = from; at < planeEnd; at += 8) {
            uint64_t bits = 0;
            std::memcpy(&bits, arena.data() + at, std::min<uint64_t>(8, planeEnd - at));
            count += nbBitsOf(bits);
        }
        return count;
    }
    if ((start & narrowFlag) != 0)
        return nbSparseValues<int16_t>(arena.data() + from, (end - from) / sizeof(int16_t));
    return nbSparseValues<int32_t>(arena.data() + from, (end - from) / sizeof(int32_t));
}

// Records sorted by variable are one a variable; a few in line order may repeat one.
template <typename Record>
std::size_t Valuations::nbSparseValues(const int8_t* run, std::size_t nbRecords) {
    if (nbRecords > nbUnsortedRecords)
        return nbRecords;
    auto variableAt = [run](std::size_t at) {
        Record literal;
        std::memcpy(&literal, run + at * sizeof literal, sizeof literal);
        return Valuations::variableOf(literal);
    };
    std::size_t count = 0;
    for (std::size_t at = 0; at < nbRecords; ++at) {
        std::size_t later = at + 1;
        while (later < nbRecords && variableAt(later) != variableAt(at))
            ++later;
        count += later == nbRecords;
    }
    return count;
}

bool Valuations::isDense(std::size_t world) const {
    return world < nbStoredWorlds() && (starts[world] & sparseFlag) == 0;
}

template <typename Record>
int Valuations::sparseValue(const int8_t* run, std::size_t nbRecords, uint32_t variable) {
    if (nbRecords <= nbUnsortedRecords) {
        for (std::size_t at = nbRecords; at-- > 0;) {
            Record literal;
            std::memcpy(&literal, run + at * sizeof literal, sizeof literal);
            if (Valuations::variableOf(literal) == variable)
                return literal > 0 ? 1 : -1;
        }
        return 0;
    }
    std::size_t low = 0;
    std::size_t high = nbRecords;
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        Record literal;
        std::memcpy(&literal, run + middle * sizeof literal, sizeof literal);
        uint32_t current = Valuations::variableOf(literal);
        if (current == variable)
            return literal > 0 ? 1 : -1;
        if (current < variable)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}
