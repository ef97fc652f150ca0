#ifndef MODALCHECK_WIDELITERALMATCHER_H
#define MODALCHECK_WIDELITERALMATCHER_H

#include <cstdint>

#include "ExpectedLiterals.h"

// Compares a valuation line with the expected literals 64 bytes at a time, with the 512-bit
// vector instructions of processors that have them: the minus signs are squeezed out of a
// block, the rest must equal the expected text, and the signs are stored all at once.
class WideLiteralMatcher {
  public:
    static bool available(); // the processor has the instructions

    // From text, a space right before the cursor's variable, stores the literals of whole
    // blocks that match into run (the values of variables 1 to nbRun) and returns where it
    // stopped: again a space before the cursor's variable, which is left on the first literal
    // not stored. Stops before a block that does not match.
    static const char* match(const char* text, const char* end, const ExpectedLiterals& expected,
                             ExpectedLiterals::Cursor& cursor, int8_t* run, uint32_t nbRun);
};

#endif
