#ifndef MODALCHECK_LONGVALUATIONLINE_H
#define MODALCHECK_LONGVALUATIONLINE_H

#include <cstddef>

#include "answer/AnswerLine.h"

class Valuations;

// A valuation line too long for one thread, read in pieces on several: the pieces are cut at
// spaces, so no token is cut. Each piece first finds the variables it names; when each names
// only variables above those of the pieces before it (a line in order), they store their
// literals at once, else the line is stored in one pass, so that the last value of a variable
// is the one kept either way. No memory is taken beyond the world's own.
class LongValuationLine {
  public:
    static constexpr std::size_t minimalBytes = std::size_t(1) << 20;

    // Stores the literals of the line from text (just after its 'v') to end (its line feed) as
    // the next world, reading on nbThreads threads besides this one, and fills literals if
    // given (but for the count of variables). Tells whether the line may hold a status text,
    // which the caller then looks for: not when every token is a number of the usual shape.
    static bool read(const char* text, const char* end, Valuations& valuations,
                     unsigned nbThreads, AnswerLine::Literals* literals = nullptr);
};

#endif
