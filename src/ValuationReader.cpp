#include "ValuationReader.h"

#include <algorithm>
#include <cstdint>

#include "ByteMask.h"
#include "NumberReader.h"

namespace {

// A token of another shape than a minus and one to seven digits, by the plain rule.
__attribute__((noinline)) int32_t readByRule(const char* token, const char* end) {
    return NumberReader::read(token, end);
}

} // namespace

// The values, the largest variable and the line's shape stay in locals: stores of single bytes
// into the run could otherwise alias them and force them back to memory at every literal.
bool ValuationReader::readLine(const char* text, const char* end, Valuations& valuations) {
    const Valuations::OpenWorld world = valuations.beginWorld(std::size_t(end - text) + 1);
    expected.extendTo(nbInOrder);
    int8_t* const run = world.run;
    const uint32_t nbRun = world.nbRun;
    uint32_t largest = 0; // of the variables stored in the run
    bool unusual = false;
    // Literals of up to 7 digits are compared, as far as the text goes: it grows only as far as
    // lines in order have gone, so that its size follows the answer's.
    const uint32_t comparableLimit = nbRun < 9999999 ? nbRun : 9999999;
    const char* wanted = expected.text();
    uint32_t nbComparable = std::min(comparableLimit, expected.lastVariable());
    ExpectedLiterals::Cursor cursor; // the variable the next literal is expected to be
    uint64_t afterSpace = 1;         // the line's first byte separates like a space
    for (const char* block = text; block < end; block += ByteMask::blockBytes) {
        const uint64_t spaces = ByteMask::of(block, ' ');
        const std::size_t left = std::size_t(end - block);
        const uint64_t inLine = left >= 64 ? ~uint64_t(0) : (uint64_t(1) << left) - 1;
        uint64_t starts = ~spaces & (spaces << 1 | afterSpace) & inLine;
        afterSpace = spaces >> 63;
        for (; starts != 0; starts &= starts - 1) {
            const char* token = block + __builtin_ctzll(starts);
            bool negative = *token == '-';
            if (cursor.variable <= nbComparable &&
                ExpectedLiterals::matches(wanted, token + int(negative), cursor)) {
                run[cursor.variable - 1] = int8_t(1 - 2 * int(negative));
                cursor.advance();
                continue;
            }
            uint32_t variable;
            const char* after = NumberReader::readShort(token, variable, negative);
            if (after != nullptr) {
                // The usual token ends at a space, at the line feed, or at a CR just before it.
                unusual |= *after != ' ' && after != end && (*after != '\r' || after + 1 != end);
            } else {
                const int32_t literal = readByRule(token, end);
                negative = literal < 0;
                variable = negative ? uint32_t(0) - uint32_t(literal) : uint32_t(literal);
                unusual = true;
            }
            // Past the text, the cursor follows the line in order, for the next line's text.
            if (variable == cursor.variable && cursor.variable > nbComparable &&
                variable <= comparableLimit)
                cursor.advance();
            if (variable - 1 < nbRun) {
                run[variable - 1] = int8_t(1 - 2 * int(negative));
                largest = variable > largest ? variable : largest;
            } else if (variable != 0) {
                valuations.set(world, variable, negative);
            }
        }
    }
    // The literals compared were the variables from 1 to the cursor's. The text grows only as
    // far as a line has gone in order, and only when another line comes: making it costs more
    // than converting, unless lines after compare with it.
    largest = cursor.variable - 1 > largest ? cursor.variable - 1 : largest;
    if (cursor.variable - 1 > nbComparable)
        nbInOrder = std::min(comparableLimit, cursor.variable - 1);
    valuations.endWorld(world, largest);
    return unusual;
}
