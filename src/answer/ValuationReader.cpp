#include "answer/ValuationReader.h"

#include <algorithm>
#include <cstdint>

#include "answer/ByteMask.h"
#include "answer/NumberReader.h"

namespace {

// A token of another shape than a minus and one to seven digits, by the plain rule.
__attribute__((noinline)) int32_t readByRule(const char* token, const char* end) {
    return NumberReader::read(token, end);
}

// The tokens of a line in turn. Those of a block of 64 bytes are found at once from where its
// spaces stand, so that the work on one token never waits for the one before it. Where an 's'
// stands is seen meanwhile: a status text begins with one.
class Tokens {
  public:
    Tokens(const char* text, const char* end) : block(text - ByteMask::blockBytes), end(end) {}

    // Gives the next token's first byte, or nullptr after the last.
    const char* next() {
        while (starts == 0) {
            block += ByteMask::blockBytes;
            if (block >= end)
                return nullptr;
            const std::size_t left = std::min<std::size_t>(std::size_t(end - block), 64);
            uint64_t spaces, esses;
            ByteMask::ofFirstTwo(block, ' ', 's', left, spaces, esses);
            const uint64_t inLine = ~uint64_t(0) >> (64 - left);
            starts = ~spaces & (spaces << 1 | afterSpace) & inLine;
            afterSpace = spaces >> 63;
            sSeen |= esses & inLine;
        }
        const char* token = block + unsigned(__builtin_ctzll(starts));
        starts &= starts - 1;
        return token;
    }

    // Whether the blocks seen so far hold an 's': all of the line's, once next gave nullptr.
    bool holdsS() const { return sSeen != 0; }

  private:
    const char* block;
    const char* const end;
    uint64_t starts = 0;     // of the tokens of the block not given yet
    uint64_t afterSpace = 1; // the line's first byte separates like a space
    uint64_t sSeen = 0;
};

} // namespace

// The values, the largest variable and the line's shape stay in locals: stores of single bytes
// into the run could otherwise alias them and force them back to memory at every literal.
template <bool withLiterals>
bool ValuationReader::readLine(const char* text, const char* end, Valuations& valuations,
                               AnswerLine::Literals* literals) {
    const Valuations::OpenWorld world = valuations.beginWorld(std::size_t(end - text) + 1);
    expected.extendTo(nbToCompare);
    int8_t* const run = world.run;
    const uint32_t nbRun = world.nbRun;
    // Literals of up to 7 digits are compared, as far as the text goes: it grows only as far as
    // lines have gone in order, so that its size follows the answer's.
    const uint32_t comparableLimit = nbRun < 9999999 ? nbRun : 9999999;
    Tokens tokens(text, end);
    const char* token = tokens.next();
    ExpectedLiterals::Cursor cursor; // the variable the next literal is expected to be
    // Lines whose first literals are not in order, or whose gaps soon break it, are converted
    // whole: a comparison that fails costs more than it saves. One line in a stretch of them
    // is compared still, in case the lines change.
    const bool compared = nbMatchedBefore >= minimalMatch || ++nbUncompared == uncomparedStretch;
    if (compared) {
        nbUncompared = 0;
        const char* const wanted = expected.text();
        const uint32_t nbComparable = std::min(comparableLimit, expected.lastVariable());
        for (; token != nullptr && cursor.variable <= nbComparable; token = tokens.next()) {
            const bool negative = *token == '-';
            if (!ExpectedLiterals::matches(wanted, token + int(negative), cursor))
                break;
            run[cursor.variable] = int8_t(-int(negative) | 1);
            cursor.advance();
        }
        if (nbComparable > 0)
            nbMatchedBefore = cursor.variable - 1;
    }
    // Once a literal is not the one expected, the later ones seldom are: they are converted.
    uint32_t largest = cursor.variable - 1; // of the variables stored in the run
    uint32_t nextInOrder = cursor.variable; // how far the line goes on in order, for the text
    // What a line of literals tells, in locals too. A token is an integer when the byte after
    // its digits is a space, or the end of the line, where a carriage return may stand: the
    // literals compared were. A 0 that is not the last token makes more literals than values.
    const char* const integersEnd = withLiterals && end[-1] == '\r' ? end - 1 : end;
    uint64_t nbConverted = 0;
    bool otherShape = false;
    uint32_t largestBeyond = 0;
    uint32_t lastVariable = largest;
    bool lastNegative = false;
    for (; token != nullptr; token = tokens.next()) {
        uint32_t variable;
        bool negative;
        const char* after = NumberReader::readShort(token, variable, negative);
        if (after == nullptr) {
            const int32_t literal = readByRule(token, end);
            negative = literal < 0;
            variable = negative ? uint32_t(0) - uint32_t(literal) : uint32_t(literal);
            if constexpr (withLiterals) {
                otherShape = true; // not an integer of the usual shape
                after = integersEnd;
            }
        }
        if constexpr (withLiterals) {
            otherShape |= (*after != ' ') & (after != integersEnd);
            ++nbConverted;
            lastVariable = variable;
            lastNegative = negative;
        }
        nextInOrder += variable == nextInOrder;
        if (variable <= nbRun) {
            run[variable] = int8_t(-int(negative) | 1);
            largest = variable > largest ? variable : largest;
        } else {
            valuations.set(world, variable, negative);
            if constexpr (withLiterals)
                largestBeyond = variable > largestBeyond ? variable : largestBeyond;
        }
    }
    // The text grows only when another line comes: making it costs more than converting,
    // unless lines after compare with it.
    nbToCompare = std::max(nbToCompare, std::min(comparableLimit, nextInOrder - 1));
    valuations.endWorld(world, largest);
    if constexpr (withLiterals) {
        const bool closed = nbConverted > 0 && lastVariable == 0 && !lastNegative;
        literals->nbLiterals = cursor.variable - 1 + nbConverted - closed;
        literals->largest = std::max(largest, largestBeyond);
        literals->integers = !otherShape;
        literals->closed = closed;
        literals->inOrder = nextInOrder - 1 == literals->nbLiterals;
    }
    return tokens.holdsS();
}

template bool ValuationReader::readLine<false>(const char*, const char*, Valuations&,
                                               AnswerLine::Literals*);
template bool ValuationReader::readLine<true>(const char*, const char*, Valuations&,
                                              AnswerLine::Literals*);
