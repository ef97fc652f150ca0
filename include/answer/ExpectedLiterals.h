#ifndef MODALCHECK_EXPECTEDLITERALS_H
#define MODALCHECK_EXPECTEDLITERALS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "support/GrowingArray.h"

// The text " 1 2 3 ... N " that a solver writes when it lists the variables of a world in
// order. Valuation lines are compared against it, so that a literal in its expected place
// needs no conversion: its bytes are checked and only its sign is read.
class ExpectedLiterals {
  public:
    // A variable and where its digits stand in the text.
    struct Cursor {
        uint32_t variable = 1;
        uint64_t offset = 1; // of the variable's first digit
        uint32_t nbDigits = 1;
        uint64_t nextPower = 10; // the first variable with one digit more
        uint64_t mask = 0xFFFF;  // the bytes of its digits and the space after them

        void advance() {
            offset += nbDigits + 1;
            if (++variable == nextPower) {
                ++nbDigits;
                nextPower *= 10;
                mask = mask << 8 | 0xFF;
            }
        }
    };

    // Makes the text hold the variables up to lastVariable, followed by its space and enough
    // readable bytes for an 8-byte comparison at any of its variables.
    void extendTo(uint32_t lastVariable);

    const char* text() const { return bytes.data(); }
    uint32_t lastVariable() const { return nbVariables; }

    // True when the 8 bytes at digits begin with the decimal digits of the cursor's variable
    // and a space, text being text(); the variable must be at most lastVariable and have at
    // most 7 digits.
    static bool matches(const char* text, const char* digits, const Cursor& cursor) {
        if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
            return ((load8(digits) ^ load8(text + cursor.offset)) & cursor.mask) == 0;
        return std::memcmp(digits, text + cursor.offset, cursor.nbDigits + 1) == 0;
    }

  private:
    static constexpr std::size_t padding = 16;

    static uint64_t load8(const char* bytes) {
        uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }

    GrowingArray<char> bytes;
    uint32_t nbVariables = 0;
};

#endif
