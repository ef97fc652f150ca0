#ifndef MODALCHECK_VALUATIONREADER_H
#define MODALCHECK_VALUATIONREADER_H

#include "ExpectedLiterals.h"
#include "Valuations.h"

// Reads one valuation line into the next world of the valuations: every token is a literal
// read by the number rule, and a literal reading as 0 stores nothing. Built for lines of
// hundreds of thousands of literals: a literal standing where a line listing the variables in
// order would have it is only checked against the expected text; other tokens are found a
// block of bytes at a time and converted without a loop over their digits.
class ValuationReader {
  public:
    // Stores the literals of a line, from text (just after its 'v') to end, as the next world.
    // Returns how far the line was found to hold nothing but digits, spaces and minus signs.
    const char* readLine(const char* text, const char* end, Valuations& valuations);

    // Whether whole blocks may be compared with vector instructions where the processor has
    // them; off, every literal is compared or converted on its own. Both read the same.
    static void useWideMatching(bool enabled);

  private:
    ExpectedLiterals expected;
};

#endif
