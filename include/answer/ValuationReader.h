#ifndef MODALCHECK_VALUATIONREADER_H
#define MODALCHECK_VALUATIONREADER_H

#include <cstdint>

#include "answer/AnswerLine.h"
#include "answer/ExpectedLiterals.h"
#include "model/Valuations.h"

// Reads one valuation line into the next world of the valuations: every token is a literal
// read by the number rule, and a literal reading as 0 stores nothing. The tokens of a block of
// 64 bytes are found at once from where its spaces stand, so that the work on one token never
// waits for the one before it. The literals are first compared with the variables in order
// from 1 on, as solvers write them: a match needs no conversion. From the first literal that is
// not the one expected on, the rest of the line is converted: the later ones seldom match.
// The text compared with goes as far as earlier lines went in order: the first line of a model
// is converted, and so are lines after ones that matched few literals.
class ValuationReader {
  public:
    // Stores the literals of a line, from text (just after its 'v') to end (its line feed), as
    // the next world; 128 bytes after end must be readable. withLiterals: literals is filled,
    // but for the count of distinct variables, which the valuations tell once the world is
    // stored.
    // Tells whether the line holds an 's', with which a status text begins.
    template <bool withLiterals>
    bool readLine(const char* text, const char* end, Valuations& valuations,
                  AnswerLine::Literals* literals = nullptr);

  private:
    static constexpr uint32_t minimalMatch = 4;        // literals matched, for a line to be
    static constexpr uint32_t uncomparedStretch = 64; // compared after a line that matched more

    ExpectedLiterals expected;
    uint32_t nbToCompare = 0; // how far the text is to go: as far as lines went in order
    uint32_t nbMatchedBefore = minimalMatch; // by the last line compared
    uint32_t nbUncompared = 0; // lines since then
};

#endif
