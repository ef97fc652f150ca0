/*
 * Checks the ways ByteMask has of marking where a byte occurs in a block against a plain loop over
 * the same random bytes, for whole blocks and for their first bytes alone.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "answer/ByteMask.h"

namespace {

uint64_t maskByLoop(const char* block, char byte) {
    uint64_t mask = 0;
    for (unsigned i = 0; i < ByteMask::blockBytes; ++i)
        mask |= uint64_t(block[i] == byte) << i;
    return mask;
}

// Blocks of bytes near the one sought (and of all values), at every alignment.
TEST(ByteMask, EveryReadingFindsExactlyTheBytesSought) {
    std::mt19937 random(5);
    // The 16 bytes more keep a whole block inside the string when it starts at any offset from 0
    // to 15.
    std::string bytes(ByteMask::blockBytes + 16, ' ');
    for (int round = 0; round < 20000; ++round) {
        const char sought = round % 3 == 0 ? char(random()) : ' ';
        for (char& c : bytes)
            c = random() % 2 == 0 ? char(sought + int(random() % 3) - 1) : char(random());
        const char* block = bytes.data() + random() % 16;
        const uint64_t expected = maskByLoop(block, sought);
        ASSERT_EQ(ByteMask::ofWords(block, sought), expected);
#if MODALCHECK_SSE2
        ASSERT_EQ(ByteMask::ofSse2(block, sought), expected);
#endif
        ASSERT_EQ(ByteMask::ofFirst(block, sought, ByteMask::blockBytes), expected);
        // The first bytes alone give the same bits as far as they go.
        const std::size_t nbFirst = 1 + random() % ByteMask::blockBytes;
        // nbFirst is at least 1, so the shift stays below blockBytes. Bits past nbFirst are masked
        // out on both sides, so they may differ.
        const uint64_t firstBits = ~uint64_t(0) >> (ByteMask::blockBytes - nbFirst);
        ASSERT_EQ(ByteMask::ofFirst(block, sought, nbFirst) & firstBits, expected & firstBits);
        ASSERT_EQ(ByteMask::ofFirstWords(block, sought, nbFirst) & firstBits,
                  expected & firstBits);
        ASSERT_EQ(ByteMask::ofWords(block, sought, unsigned(nbFirst + 7) / 8) & firstBits,
                  expected & firstBits);
    }
}

} // namespace
