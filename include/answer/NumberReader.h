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
        // Signs come at random in answers: the sign is taken by sum and by product, where a
        // choice would be mispredicted (1.7x on the plain reading of such lines).
        bool negative = false;
        if (text != end) {
            negative = *text == '-';
            text += int(negative) | int(*text == '+');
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
        return (1 - 2 * int32_t(negative)) * value;
    }

    // The common case of the same rule at once: a number written as an optional minus and one
    // to seven digits, converted from one 8-byte word without a loop over its digits. The 9
    // bytes from text must be readable, whatever they hold. Gives the byte after the digits,
    // or nullptr when the number has another shape (then read() applies).
    static const char* readShort(const char* text, uint32_t& magnitude, bool& negative) {
        // Both words are loaded before the sign is known, so that neither waits for it.
        uint64_t unsigned_, signed_;
        std::memcpy(&unsigned_, text, sizeof unsigned_);
        std::memcpy(&signed_, text + 1, sizeof signed_);
        negative = *text == '-';
        return convert(negative ? signed_ : unsigned_, text + int(negative), magnitude);
    }

    // The same for one to seven digits without a sign.
    static const char* readDigits(const char* digits, uint32_t& magnitude) {
        uint64_t word;
        std::memcpy(&word, digits, sizeof word);
        return convert(word, digits, magnitude); // a minus is no digit
    }

  private:
    // The digits at the start of word, loaded from digits: their value, and the byte after
    // them; nullptr when none comes first, or eight and more.
    static const char* convert(uint64_t word, const char* digits, uint32_t& magnitude) {
        if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
            word = __builtin_bswap64(word);
        uint64_t values = word ^ 0x3030303030303030u; // a digit byte becomes its value 0 to 9
        // Only the first byte that is not a digit is sought: a carry out of a byte above 0x89
        // reaches only bytes after it.
        const uint64_t nonDigits = ((values + 0x7676767676767676u) | values) & 0x8080808080808080u;
        // No digit first, or eight digits and more, is another shape. Otherwise the first other
        // byte's top bit is bit 8 * nbDigits + 7.
        if (nonDigits == 0 || (nonDigits & 0x80) != 0)
            return nullptr;
        const unsigned stop = unsigned(__builtin_ctzll(nonDigits));
        // Shifting the digits to the top of the word leaves the first one most significant;
        // each product adds every lane, times its weight, to the lane after it, so that pairs
        // of digits, then of pairs, then of fours are combined at once.
        if (stop < 40) {
            // Four digits at most, as variables mostly are: two steps on the low half do.
            uint32_t low = uint32_t(values) << (39 - stop);
            low = (low * (10 << 8 | 1)) >> 8 & 0x00FF00FFu;
            magnitude = (low * (100 << 16 | 1)) >> 16;
        } else {
            values <<= 71 - stop;
            values = (values * (10 << 8 | 1)) >> 8 & 0x00FF00FF00FF00FFu;
            values = (values * (100 << 16 | 1)) >> 16 & 0x0000FFFF0000FFFFu;
            magnitude = uint32_t((values * (uint64_t(10000) << 32 | 1)) >> 32);
        }
        return digits + stop / 8;
    }

    static bool isSkippedSpace(char c) {
        return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
};

#endif
