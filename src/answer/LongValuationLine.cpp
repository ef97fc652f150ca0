#include "answer/LongValuationLine.h"

#include <cstdint>
#include <cstring>
#include <future>
#include <vector>

#include "answer/NumberReader.h"
#include "model/Valuations.h"
#include "support/WorkerThreads.h"

namespace {

// Calls visit(variable, negative) for each token from text to end, which begin and end at
// spaces or at the line's ends; lineEnd bounds the reading of the last token, as a read of the
// whole line would. The usual token, a minus and up to seven digits, is read from one word: the
// line has readable bytes after its end. Tells whether a token took another shape: else the
// text holds only spaces, minus signs and digits, and a carriage return at the line's end.
template <typename Visit>
bool forEachLiteral(const char* text, const char* end, const char* lineEnd, Visit visit) {
    bool otherShape = false;
    for (const char* at = text; at < end;) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        uint32_t magnitude;
        bool negative;
        const char* after = NumberReader::readShort(at, magnitude, negative);
        // The line's last token may end with a carriage return, as CR LF lines do.
        if (after != nullptr &&
            (*after == ' ' || after >= end || (*after == '\r' && after + 1 == lineEnd))) {
            visit(magnitude, negative);
            at = after + (*after == '\r');
            continue;
        }
        otherShape = true;
        const char* token = at;
        const int32_t literal = NumberReader::read(token, lineEnd);
        visit(Valuations::variableOf(literal), literal < 0);
        const void* space = std::memchr(at, ' ', std::size_t(end - at));
        at = space == nullptr ? end : static_cast<const char*>(space);
    }
    return otherShape;
}

// The variables a piece names, 0 aside, and its tokens.
struct Span {
    uint32_t smallest = UINT32_MAX;
    uint32_t largest = 0;
    bool otherShape = false; // a token other than a number
    uint64_t nbTokens = 0;
    bool endsWithZero = false; // its last token is 0 without a sign
};

} // namespace

bool LongValuationLine::read(const char* text, const char* end, Valuations& valuations,
                             unsigned nbThreads, AnswerLine::Literals* literals) {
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
    WorkerThreads threads(nbThreads);
    auto onPieces = [&](auto work) {
        std::vector<std::future<void>> others;
        for (std::size_t piece = 1; piece < nbPieces; ++piece)
            others.push_back(threads.run([&work, piece] { work(piece); }));
        work(std::size_t(0));
        for (std::future<void>& other : others)
            other.get();
    };
    const Valuations::OpenWorld world = valuations.beginWorld(std::size_t(end - text) + 1);
    // Each piece stores its literals at once, and finds the variables it names apart: the spans
    // of the pieces share a cache line, which every store would take from the other threads.
    std::vector<Span> spans(nbPieces);
    onPieces([&](std::size_t piece) {
        Span span;
        auto store = [&span, &world](uint32_t variable, bool negative) {
            // Pieces whose variables are not apart may store one variable at once: their
            // stores are atomic, and the line is then stored again. A literal 0 lands in
            // run[0], which keeps nothing.
            if (variable <= world.nbRun)
                __atomic_store_n(&world.run[variable], int8_t(-int(negative) | 1),
                                 __ATOMIC_RELAXED);
            if (variable != 0) {
                span.smallest = variable < span.smallest ? variable : span.smallest;
                span.largest = variable > span.largest ? variable : span.largest;
            }
            ++span.nbTokens;
            span.endsWithZero = variable == 0 && !negative;
        };
        span.otherShape = forEachLiteral(cuts[piece], cuts[piece + 1], end, store);
        spans[piece] = span;
    });
    // When each piece named only variables above those of the pieces before, all in the run,
    // no variable was stored by two of them, so each kept the last value the line gives.
    // Otherwise the run is cleared and the line stored again in one pass.
    bool apart = true;
    bool otherShape = false;
    uint32_t largest = 0; // of the variables the pieces stored
    uint64_t nbTokens = 0;
    bool endsWithZero = false;
    for (const Span& span : spans) {
        otherShape = otherShape || span.otherShape;
        if (span.largest != 0) {
            apart = apart && span.smallest > largest && span.largest <= world.nbRun;
            largest = span.largest > largest ? span.largest : largest;
        }
        nbTokens += span.nbTokens;
        endsWithZero = span.nbTokens > 0 ? span.endsWithZero : endsWithZero;
    }
    if (literals != nullptr) { // a 0 that is not the last token makes more literals than values
        literals->nbLiterals = nbTokens - endsWithZero;
        literals->largest = largest;
        literals->integers = !otherShape;
        literals->closed = endsWithZero;
    }
    if (!apart) {
        std::memset(world.run, 0, std::size_t(std::min(largest, world.nbRun)) + 1);
        largest = 0;
        forEachLiteral(text, end, end, [&](uint32_t variable, bool negative) {
            if (variable <= world.nbRun) { // a literal 0 lands in run[0], which keeps nothing
                world.run[variable] = int8_t(-int(negative) | 1);
                largest = variable > largest ? variable : largest;
            } else {
                valuations.set(world, variable, negative);
            }
        });
    }
    valuations.endWorld(world, largest);
    return otherShape;
}
