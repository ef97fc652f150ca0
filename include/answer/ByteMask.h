#ifndef MODALCHECK_BYTEMASK_H
#define MODALCHECK_BYTEMASK_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(MODALCHECK_PORTABLE)
#define MODALCHECK_SSE2 1
#include <emmintrin.h>
#endif

// Where a byte stands in a block of 64: bit i is set when byte i of the block equals it. The
// portable reading works on 8-byte words; with SSE2 (every x86-64 has it) 16 bytes are compared
// at once. Both give the same mask.
class ByteMask {
  public:
    static constexpr unsigned blockBytes = 64;

    // For the first nbBytes of the block (1 to 64): the bits from nbBytes on are those of the
    // bytes there, or 0, since words past them may be left out.
    static uint64_t ofFirst(const char* block, char byte, std::size_t nbBytes) {
#if MODALCHECK_SSE2
        (void)nbBytes;
        return ofSse2(block, byte);
#else
        return ofFirstWords(block, byte, nbBytes);
#endif
    }

    // Where either of two bytes stands, in one pass over the block, as ofFirst does for each.
    static void ofFirstTwo(const char* block, char first, char second, std::size_t nbBytes,
                           uint64_t& firstMask, uint64_t& secondMask) {
#if MODALCHECK_SSE2
        (void)nbBytes;
        ofSse2Two(block, first, second, firstMask, secondMask);
#else
        firstMask = ofFirstWords(block, first, nbBytes);
        secondMask = ofFirstWords(block, second, nbBytes);
#endif
    }

    // Half a block or a whole one, each in straight code: the last block of a line is often
    // less than half full.
    static uint64_t ofFirstWords(const char* block, char byte, std::size_t nbBytes) {
        return nbBytes > blockBytes / 2 ? ofWords(block, byte) : ofWords(block, byte, 4);
    }

    static bool usesSse2() {
#if MODALCHECK_SSE2
        return true;
#else
        return false;
#endif
    }

    // Compares the first nbWords words of 8 bytes (all 8 by default).
    static uint64_t ofWords(const char* block, char byte, unsigned nbWords = blockBytes / 8) {
        const uint64_t repeated = 0x0101010101010101u * uint8_t(byte);
        uint64_t mask = 0;
        for (unsigned at = 0; at < 8 * nbWords; at += 8) {
            uint64_t word;
            std::memcpy(&word, block + at, sizeof word);
            if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
                word = __builtin_bswap64(word);
            // A byte equal to the one sought becomes 0, and only a zero byte keeps its top bit
            // clear after adding 0x7F to its low seven bits and or-ing its own top bit back.
            const uint64_t differences = word ^ repeated;
            const uint64_t zeros =
                ~(((differences & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu) | differences) &
                0x8080808080808080u;
            // The top bit of byte i moves to bit 56 + i, then down to bit i.
            mask |= ((zeros >> 7) * 0x0102040810204080u >> 56) << at;
        }
        return mask;
    }

#if MODALCHECK_SSE2
    static uint64_t ofSse2(const char* block, char byte) {
        const __m128i repeated = _mm_set1_epi8(byte);
        auto part = [&](unsigned index) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * index));
            return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, repeated))));
        };
        return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
    }

    static void ofSse2Two(const char* block, char first, char second, uint64_t& firstMask,
                          uint64_t& secondMask) {
        const __m128i firsts = _mm_set1_epi8(first);
        const __m128i seconds = _mm_set1_epi8(second);
        firstMask = 0;
        secondMask = 0;
        for (unsigned index = 0; index < 4; ++index) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * index));
            firstMask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, firsts))))
                         << (16 * index);
            secondMask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, seconds))))
                          << (16 * index);
        }
    }
#endif
};

#endif
