#ifndef MODALCHECK_LONGVALUATIONLINE_H
#define MODALCHECK_LONGVALUATIONLINE_H

#include <cstddef>

class Valuations;

// A valuation line too long for one thread, read in pieces on several: the pieces are cut at
// spaces, so no token is cut, and their literals, read by the number rule, are stored in line
// order afterwards, so that the last value of a variable is the one kept, as in one pass.
class LongValuationLine {
  public:
    static constexpr std::size_t minimalBytes = std::size_t(1) << 20;

    // Stores the literals of the line from text (just after its 'v') to end (its line feed) as
    // the next world, reading on nbThreads threads besides this one. Returns false, storing
    // nothing, when there is no memory for the pieces (the line is then read in one pass).
    // The line may hold a status text: the caller looks for it.
    static bool read(const char* text, const char* end, Valuations& valuations,
                     unsigned nbThreads);
};

#endif
