#include "LongValuationLine.h"

#include <cstdint>
#include <cstring>
#include <future>
#include <new>
#include <vector>

#include "GrowingArray.h"
#include "NumberReader.h"
#include "Valuations.h"
#include "WorkerThreads.h"

namespace {

// Appends the literals of the tokens from text to end, which begin and end at spaces or at the
// line's ends, at out; lineEnd bounds the reading of the last token, as a read of the whole
// line would. The usual token, a minus and up to seven digits, is read from one word: the
// line has readable bytes after its end. Gives the end of what was appended.
int32_t* readPiece(const char* text, const char* end, const char* lineEnd, int32_t* out) {
    for (const char* at = text; at < end;) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        uint32_t magnitude;
        bool negative;
        const char* after = NumberReader::readShort(at, magnitude, negative);
        if (after != nullptr && (*after == ' ' || after >= end)) {
            *out++ = negative ? -int32_t(magnitude) : int32_t(magnitude);
            at = after;
            continue;
        }
        const char* token = at;
        *out++ = NumberReader::read(token, lineEnd);
        const void* space = std::memchr(at, ' ', std::size_t(end - at));
        at = space == nullptr ? end : static_cast<const char*>(space);
    }
    return out;
}

} // namespace

bool LongValuationLine::read(const char* text, const char* end, Valuations& valuations,
                             unsigned nbThreads) {
    const std::size_t nbPieces = std::size_t(nbThreads) + 1;
    std::vector<const char*> cuts{text};
    for (std::size_t piece = 1; piece < nbPieces; ++piece) {
        const char* nominal = text + std::size_t(end - text) * piece / nbPieces;
        if (nominal < cuts.back())
            nominal = cuts.back();
        const void* space = std::memchr(nominal, ' ', std::size_t(end - nominal));
        cuts.push_back(space == nullptr ? end : static_cast<const char*>(space));
    }
    cuts.push_back(end);
    // A token takes a byte and its space at least: each piece has room in one array for all
    // it may hold.
    std::vector<std::size_t> firsts{0};
    for (std::size_t piece = 0; piece < nbPieces; ++piece)
        firsts.push_back(firsts.back() + std::size_t(cuts[piece + 1] - cuts[piece]) / 2 + 1);
    GrowingArray<int32_t> literals;
    int32_t* all;
    try {
        all = literals.appendUninitialized(firsts.back());
    } catch (const std::bad_alloc&) { // under a memory limit, perhaps
        return false;
    }
    std::vector<int32_t*> ends(nbPieces);
    auto read = [&](std::size_t piece) {
        ends[piece] = readPiece(cuts[piece], cuts[piece + 1], end, all + firsts[piece]);
    };
    {
        WorkerThreads threads(nbThreads);
        std::vector<std::future<void>> pieces;
        for (std::size_t piece = 1; piece < nbPieces; ++piece)
            pieces.push_back(threads.run([&read, piece] { read(piece); }));
        read(0);
        for (std::future<void>& piece : pieces)
            piece.get();
    }
    const Valuations::OpenWorld world = valuations.beginWorld(std::size_t(end - text) + 1);
    uint32_t largest = 0; // of the variables stored in the run
    for (std::size_t piece = 0; piece < nbPieces; ++piece)
        for (const int32_t* at = all + firsts[piece]; at != ends[piece]; ++at) {
            const int32_t literal = *at;
            const bool negative = literal < 0;
            const uint32_t variable = negative ? uint32_t(0) - uint32_t(literal) : uint32_t(literal);
            if (variable <= world.nbRun) { // a literal 0 lands in run[0], which keeps nothing
                world.run[variable] = int8_t(-int(negative) | 1);
                largest = variable > largest ? variable : largest;
            } else {
                valuations.set(world, variable, negative);
            }
        }
    valuations.endWorld(world, largest);
    return true;
}
