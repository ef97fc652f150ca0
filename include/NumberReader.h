#ifndef MODALCHECK_NUMBERREADER_H
#define MODALCHECK_NUMBERREADER_H

#include <cstdint>
#include <cstring>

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

    // The common case of the same rule at once: a number written as an optional minus and one
    // to seven digits, converted from one 8-byte word without a loop over its digits. The 8
    // bytes after the minus must be readable, whatever they hold. Gives the byte after the
    // digits, or nullptr when the number has another shape (then read() applies).
    static const char* readShort(const char* text, uint32_t& magnitude, bool& negative) {
        negative = *text == '-';
        const char* digits = text + int(negative);
        uint64_t word;
        std::memcpy(&word, digits, sizeof word);
        if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
            word = __builtin_bswap64(word);
        uint64_t values = word ^ 0x3030303030303030u; // a digit byte becomes its value 0 to 9
        const uint64_t nonDigits =
            (((values & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | values) & 0x8080808080808080u;
        // The first other byte's top bit is bit 8 * nbDigits + 7.
        const unsigned stop = nonDigits == 0 ? 64 : unsigned(__builtin_ctzll(nonDigits));
        if (stop < 15 || stop == 64)
            return nullptr;
        // Shifting the digits to the top of the word leaves the first one most significant;
        // pairs of digits, then of pairs, then of fours are combined at once.
        values <<= 71 - stop;
        values = (values * 10 + (values >> 8)) & 0x00FF00FF00FF00FFu;
        values = (values * 100 + (values >> 16)) & 0x0000FFFF0000FFFFu;
        magnitude = uint32_t(values * 10000 + (values >> 32));
        return digits + stop / 8;
    }

  private:
    static bool isSkippedSpace(char c) {
        return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
};

#endif
