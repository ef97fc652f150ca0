#include "WideLiteralMatcher.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MODALCHECK_WIDE_MATCHING 1
#include <immintrin.h>
#endif

#if MODALCHECK_WIDE_MATCHING

namespace {

inline uint64_t lowBits(unsigned count) {
    return count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
}

// Stores +1 or -1, as its sign says, for each token starting at a bit of stored: the values of
// the variables from variable on, which moves past them.
__attribute__((target("avx512f,avx512bw,bmi2,popcnt"))) inline void
storeLiterals(uint64_t stored, uint64_t signs, int8_t* run, uint32_t& variable) {
    const uint64_t negative = _pext_u64(signs, stored);
    const unsigned nbStored = unsigned(__builtin_popcountll(stored));
    _mm512_mask_storeu_epi8(run + variable - 1, lowBits(nbStored),
                            _mm512_mask_blend_epi8(negative, _mm512_set1_epi8(1),
                                                   _mm512_set1_epi8(-1)));
    variable += nbStored;
}

} // namespace

bool WideLiteralMatcher::available() {
    static const bool supported = __builtin_cpu_supports("avx512f") &&
                                  __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi2") &&
                                  __builtin_cpu_supports("bmi2");
    return supported;
}

// Blocks of 64 bytes follow each other whatever their contents, so that no block waits for the
// one before it. A block matches when its bytes without the minus signs equal the expected
// text and every minus starts a token. The last token begun in a block may go on in the next;
// should that one not match, the token's value is taken back.
__attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt"))) const char*
WideLiteralMatcher::match(const char* text, const char* end, const ExpectedLiterals& expected,
                          ExpectedLiterals::Cursor& cursor, int8_t* run, uint32_t nbRun) {
    if (cursor.variable > nbRun || nbRun > expected.lastVariable())
        return text;
    uint64_t lastSpace = expected.lastSpace(); // the space after variable nbRun
    if (nbRun < expected.lastVariable()) {
        ExpectedLiterals::Cursor limit;
        limit.seek(nbRun + 1);
        lastSpace = limit.offset - 1;
    }
    uint64_t spaceOffset = cursor.offset - 1;    // where text stands in the expected text
    uint32_t variable = cursor.variable;
    const char* wanted = expected.text();
    const __m512i spaces = _mm512_set1_epi8(' ');
    const __m512i minus = _mm512_set1_epi8('-');
    uint64_t separatorBefore = 0;    // the byte before the block is a space
    const char* openToken = nullptr; // the last stored token, when it may go on
    auto stopAt = [&](const char* at) {
        cursor.seek(variable);
        return at;
    };
    auto takeBack = [&]() { // the open token was not whole: it is read again from its space
        run[variable - 2] = 0;
        cursor.seek(variable - 1);
        return openToken - 1;
    };
    while (text < end) {
        const unsigned nbBytes = unsigned(end - text < 64 ? end - text : 64);
        const uint64_t window = lowBits(nbBytes);
        const __m512i bytes = _mm512_maskz_loadu_epi8(window, text);
        const uint64_t separators = _mm512_mask_cmpeq_epi8_mask(window, bytes, spaces);
        const uint64_t signs = _mm512_mask_cmpeq_epi8_mask(window, bytes, minus);
        const uint64_t starts = (separators << 1 | separatorBefore) & window & ~separators;
        const uint64_t kept = window & ~signs;
        const unsigned nbKept = unsigned(__builtin_popcountll(kept));
        const uint64_t allowed = lastSpace + 1 - spaceOffset; // up to the space after nbRun
        const unsigned nbCompared = nbKept < allowed ? nbKept : unsigned(allowed);
        const __m512i squeezed = _mm512_maskz_compress_epi8(kept, bytes);
        const __m512i expectedBytes =
            _mm512_maskz_loadu_epi8(lowBits(nbCompared), wanted + spaceOffset);
        uint64_t wrong =
            _mm512_mask_cmpneq_epi8_mask(lowBits(nbCompared), squeezed, expectedBytes);
        if (nbCompared < nbKept)
            wrong |= uint64_t(1) << nbCompared;
        // The first byte that does not match, counted in the block.
        unsigned mismatch = nbBytes;
        if (wrong != 0)
            mismatch = unsigned(__builtin_ctzll(_pdep_u64(wrong & (0 - wrong), kept)));
        const uint64_t misplacedSigns = signs & ~starts;
        if (misplacedSigns != 0 && unsigned(__builtin_ctzll(misplacedSigns)) < mismatch)
            mismatch = unsigned(__builtin_ctzll(misplacedSigns));

        uint64_t stored = starts;
        // The end of the line closes its last token, when the expected text has a space there
        // and the token is more than a sign.
        if (mismatch == nbBytes && text + nbBytes == end && wanted[spaceOffset + nbKept] == ' ' &&
            (signs >> (nbBytes - 1) & 1) == 0) {
            storeLiterals(stored, signs, run, variable);
            return stopAt(end);
        }
        bool complete = mismatch == 64;
        if (!complete) {
            // Only tokens followed by a space before the mismatch are whole and right.
            const uint64_t closing = separators & lowBits(mismatch);
            if (closing == 0)
                return openToken != nullptr ? takeBack() : stopAt(text);
            const unsigned lastClosing = 63 - unsigned(__builtin_clzll(closing));
            stored &= lowBits(lastClosing);
            text += lastClosing;
        }
        storeLiterals(stored, signs, run, variable);
        if (!complete)
            return stopAt(text);
        // The block's last token goes on when no space follows its start.
        openToken = nullptr;
        if (stored != 0) {
            const unsigned lastStart = 63 - unsigned(__builtin_clzll(stored));
            if ((separators >> lastStart) == 0)
                openToken = text + lastStart;
        }
        separatorBefore = separators >> 63;
        spaceOffset += nbKept;
        text += 64;
    }
    // The line may end inside the last token, which is then read again.
    return openToken != nullptr ? takeBack() : stopAt(text);
}

#else

bool WideLiteralMatcher::available() {
    return false;
}

const char* WideLiteralMatcher::match(const char* text, const char*, const ExpectedLiterals&,
                                      ExpectedLiterals::Cursor&, int8_t*, uint32_t) {
    return text;
}

#endif
