#include "ValuationReader.h"

#include <cstdint>
#include <cstring>

#include "LineTokens.h"
#include "NumberReader.h"
#include "WideLiteralMatcher.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool wideMatchingWanted = true;

constexpr std::size_t blockBytes = 64;
constexpr std::size_t windowBytes = 8;
// A block is read where a word of windowBytes after a sign fits behind each of its bytes.
constexpr std::size_t readableBytes = blockBytes + windowBytes + 1;

// What the reading of one line works with.
struct Line {
    Valuations& valuations;
    const Valuations::OpenWorld& world;
    const ExpectedLiterals& expected;
    ExpectedLiterals::Cursor cursor; // the variable the next literal is expected to be
};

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

// Stores a converted literal, and expects the variable after it next.
__attribute__((noinline)) void store(uint32_t variable, bool negative, Line& line) {
    if (variable == 0)
        return;
    line.valuations.set(line.world, variable, negative);
    if (variable < UINT32_MAX)
        line.cursor.seek(variable + 1);
}

// Reads the token at text by the plain rule; the token's other bytes do not matter here.
__attribute__((noinline)) void readSlowly(const char* text, const char* end, Line& line) {
    int32_t literal = NumberReader::read(text, end);
    bool negative = literal < 0;
    store(negative ? uint32_t(0) - uint32_t(literal) : uint32_t(literal), negative, line);
}

// Reads the token at text, behind which at least windowBytes + 1 bytes are readable. The
// literal the cursor expects is only compared; otherwise a minus and one to seven digits are
// converted from one 8-byte word, and anything else (no digit right at the start or after the
// minus, eight digits or more) is read by the plain rule.
inline void readToken(const char* text, const char* end, Line& line) {
    bool negative = *text == '-';
    const char* digits = text + int(negative);
    ExpectedLiterals::Cursor& cursor = line.cursor;
    if (cursor.variable <= line.world.nbRun && cursor.nbDigits <= 7 &&
        line.expected.matches(digits, cursor)) {
        line.world.run[cursor.variable - 1] = int8_t(1 - 2 * int(negative));
        cursor.advance();
        return;
    }
    uint64_t word;
    std::memcpy(&word, digits, sizeof word);
    if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
        word = __builtin_bswap64(word);
    uint64_t values = word ^ 0x3030303030303030u; // a digit byte becomes its value 0 to 9
    uint64_t nonDigits =
        (((values & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | values) & 0x8080808080808080u;
    // Below eight digits, the first other byte's top bit is bit 8 * nbDigits + 7.
    unsigned stop = nonDigits == 0 ? 64 : unsigned(__builtin_ctzll(nonDigits));
    if (stop - 15 > 63 - 15) {
        readSlowly(text, end, line);
        return;
    }
    // Shifting the digits to the top of a word leaves the first one most significant; pairs of
    // digits, then of pairs, are then combined at once.
    uint32_t variable;
    if (stop <= 39) {
        uint32_t four = uint32_t(values) << (39 - stop);
        four = (four * 10 + (four >> 8)) & 0x00FF00FFu;
        variable = (four * (100u << 16 | 1u)) >> 16 & 0xFFFFu;
    } else {
        values <<= 71 - stop;
        values = (values * 10 + (values >> 8)) & 0x00FF00FF00FF00FFu;
        values = (values * 100 + (values >> 16)) & 0x0000FFFF0000FFFFu;
        variable = uint32_t(values * 10000 + (values >> 32));
    }
    store(variable, negative, line);
}

// Reads one of the few tokens after the last block, where nothing beyond the line is readable.
void readLastToken(std::string_view token, Line& line) {
    const bool negative = token.front() == '-';
    const std::string_view digits = token.substr(negative ? 1 : 0);
    ExpectedLiterals::Cursor& cursor = line.cursor;
    if (cursor.variable <= line.world.nbRun && digits.size() == cursor.nbDigits &&
        std::memcmp(digits.data(), line.expected.text() + cursor.offset, digits.size()) == 0) {
        line.world.run[cursor.variable - 1] = int8_t(1 - 2 * int(negative));
        cursor.advance();
        return;
    }
    readSlowly(token.data(), token.data() + token.size(), line);
}

// Reads the tokens that start in the blocks from text on, as long as a block is followed by
// enough readable bytes; returns where it stopped. afterSpace tells whether the byte before
// text is a separator, and is updated.
const char* readBlocks(const char* text, const char* end, bool& afterSpace, Line& line) {
    while (std::size_t(end - text) >= readableBytes) {
        uint64_t spaces = spacesOf(text);
        uint64_t starts = ~spaces & (spaces << 1 | uint64_t(afterSpace));
        afterSpace = (spaces >> 63) != 0;
        while (starts != 0) {
            readToken(text + __builtin_ctzll(starts), end, line);
            starts &= starts - 1;
        }
        text += blockBytes;
    }
    return text;
}

} // namespace

void ValuationReader::useWideMatching(bool enabled) {
    wideMatchingWanted = enabled;
}

const char* ValuationReader::readLine(const char* text, const char* end, Valuations& valuations) {
    const Valuations::OpenWorld world = valuations.beginWorld(std::size_t(end - text) + 1);
    // The line feed only ends the last token, which reads the same without it; a closing
    // literal 0 stores nothing.
    if (text != end && end[-1] == '\n')
        --end;
    if (end - text >= 2 && end[-1] == '0' && end[-2] == ' ')
        end -= 2;
    expected.extendTo(world.nbRun);
    Line line{valuations, world, expected, {}};
    if (wideMatchingWanted && WideLiteralMatcher::available() && text != end && *text == ' ')
        text = WideLiteralMatcher::match(text, end, expected, line.cursor, world.run, world.nbRun);
    const char* unchecked = text; // what the matcher passed is digits, spaces and signs only
    bool afterSpace = true; // the line's first byte separates like a space
    text = readBlocks(text, end, afterSpace, line);
    // A token begun in the last block was read whole already.
    if (!afterSpace)
        while (text != end && *text != ' ')
            ++text;
    LineTokens tokens(text, end);
    while (std::optional<std::string_view> token = tokens.next())
        readLastToken(*token, line);
    valuations.endWorld(world);
    return unchecked;
}
