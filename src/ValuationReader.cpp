#include "ValuationReader.h"

#include <cstdint>
#include <cstring>

#include "NumberReader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t blockBytes = 64;
constexpr std::size_t windowBytes = 8;
// A block is read where a word of windowBytes after a sign fits behind each of its bytes.
constexpr std::size_t readableBytes = blockBytes + windowBytes + 1;

// Bit i is set when byte i of the block is a space.
uint64_t spacesOf(const char* block) {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    auto part = [&](int index) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * index));
        return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, space))));
    };
    return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
#else
    uint64_t mask = 0;
    for (std::size_t i = 0; i < blockBytes; ++i)
        mask |= uint64_t(block[i] == ' ') << i;
    return mask;
#endif
}

// Stores what the fast path leaves: a variable beyond the open run, or none (0).
__attribute__((noinline)) void storeRarely(uint32_t variable, bool negative, Valuations& valuations,
                                           const Valuations::OpenWorld& world) {
    if (variable != 0)
        valuations.set(world, variable, negative);
}

// Reads the token at text by the plain rule; the token's other bytes do not matter here.
__attribute__((noinline)) void readSlowly(const char* text, const char* end, Valuations& valuations,
                                          const Valuations::OpenWorld& world) {
    int32_t literal = NumberReader::read(text, end);
    bool negative = literal < 0;
    storeRarely(negative ? uint32_t(0) - uint32_t(literal) : uint32_t(literal), negative,
                valuations, world);
}

// Reads the token at text, behind which at least windowBytes + 1 bytes are readable. A minus
// and one to seven digits are converted from one 8-byte word; anything else (no digit right
// at the start or after the minus, eight digits or more) is read by the plain rule.
inline void readToken(const char* text, const char* end, Valuations& valuations,
                      const Valuations::OpenWorld& world) {
    bool negative = *text == '-';
    uint64_t word;
    std::memcpy(&word, text + int(negative), sizeof word);
    if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
        word = __builtin_bswap64(word);
    uint64_t digits = word ^ 0x3030303030303030u; // a digit byte becomes its value 0 to 9
    uint64_t nonDigits =
        (((digits & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | digits) & 0x8080808080808080u;
    // Below eight digits, the first other byte's top bit is bit 8 * nbDigits + 7.
    unsigned stop = nonDigits == 0 ? 64 : unsigned(__builtin_ctzll(nonDigits));
    if (stop - 15 > 63 - 15) {
        readSlowly(text, end, valuations, world);
        return;
    }
    // Shifting the digits to the top of a word leaves the first one most significant; pairs of
    // digits, then of pairs, are then combined at once.
    uint32_t variable;
    if (stop <= 39) {
        uint32_t four = uint32_t(digits) << (39 - stop);
        four = (four * 10 + (four >> 8)) & 0x00FF00FFu;
        variable = (four * (100u << 16 | 1u)) >> 16 & 0xFFFFu;
    } else {
        digits <<= 71 - stop;
        digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFu;
        digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFu;
        variable = uint32_t(digits * 10000 + (digits >> 32));
    }
    if (variable - 1 < world.nbRun)
        world.run[variable - 1] = int8_t(1 - 2 * int(negative));
    else
        storeRarely(variable, negative, valuations, world);
}

// Reads the tokens that start in the blocks from text on, as long as a block is followed by
// enough readable bytes; returns where it stopped. afterSpace tells whether the byte before
// text is a separator, and is updated.
const char* readBlocks(const char* text, const char* end, bool& afterSpace, Valuations& valuations,
                       const Valuations::OpenWorld& world) {
    while (std::size_t(end - text) >= readableBytes) {
        uint64_t spaces = spacesOf(text);
        uint64_t starts = ~spaces & (spaces << 1 | uint64_t(afterSpace));
        afterSpace = (spaces >> 63) != 0;
        while (starts != 0) {
            readToken(text + __builtin_ctzll(starts), end, valuations, world);
            starts &= starts - 1;
        }
        text += blockBytes;
    }
    return text;
}

} // namespace

void ValuationReader::readLine(const char* text, const char* end, Valuations& valuations) {
    const Valuations::OpenWorld world = valuations.beginWorld(std::size_t(end - text) + 1);
    bool afterSpace = true; // the line's first byte separates like a space
    text = readBlocks(text, end, afterSpace, valuations, world);
    // The last bytes are read from a copy padded with spaces, which end a token like the end
    // of the line does.
    char padded[2 * readableBytes];
    std::size_t nbLeft = std::size_t(end - text);
    std::memcpy(padded, text, nbLeft);
    std::memset(padded + nbLeft, ' ', sizeof padded - nbLeft);
    readBlocks(padded, padded + sizeof padded, afterSpace, valuations, world);
    valuations.endWorld(world);
}
