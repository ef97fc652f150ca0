#ifndef MODALCHECK_NUMBERREADER_H
#define MODALCHECK_NUMBERREADER_H

#include <cstdint>

// How every number of a solution is read: white space skipped, an optional sign, then the
// digits up to the first other byte. No digits read as 0, and the value is clamped to
// [-2147483647, 2147483647] however many digits it has.
class NumberReader {
  public:
    static constexpr int32_t largest = 2147483647;

    // Reads the number at text, never past end, and leaves text on the byte after its digits.
    // The space is not skipped: it separates tokens, so the read stays inside its token.
    static int32_t read(const char*& text, const char* end) {
        while (text != end && isSkippedSpace(*text))
            ++text;
        bool negative = false;
        if (text != end && (*text == '-' || *text == '+')) {
            negative = *text == '-';
            ++text;
        }
        uint64_t magnitude = 0;
        while (text != end) {
            unsigned digit = static_cast<unsigned char>(*text) - unsigned('0');
            if (digit > 9)
                break;
            if (magnitude <= uint64_t(largest))
                magnitude = magnitude * 10 + digit;
            ++text;
        }
        int32_t value = magnitude > uint64_t(largest) ? largest : int32_t(magnitude);
        return negative ? -value : value;
    }

  private:
    static bool isSkippedSpace(char c) {
        return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
};

#endif
