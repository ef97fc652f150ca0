#ifndef MODALCHECK_VALUATIONREADER_H
#define MODALCHECK_VALUATIONREADER_H

#include "Valuations.h"

// Reads one valuation line into the next world of the valuations: every token is a literal
// read by the number rule, and a literal reading as 0 stores nothing. Built for lines of
// hundreds of thousands of literals: token starts are found a block of bytes at a time, and
// each short literal is converted without a loop over its digits.
class ValuationReader {
  public:
    // Stores the literals of a line, from text (just after its 'v') to end, as the next world.
    static void readLine(const char* text, const char* end, Valuations& valuations);
};

#endif
